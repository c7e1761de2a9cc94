#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the backup folder names the versions of one file: "Dorvanta.csv" is
// kept as Dorvanta-20261215-204400-000042.csv, by the local time of the save
// and the version's number, which counts up at every version kept and is
// never given twice. At least six digits, so that the names of one second
// list in the order of the saves under a plain ls, whatever the locale.
// Earlier releases named a version by its time alone, with -2, -3, ...
// added within one second (Dorvanta-20261215-204400-2.csv); those names
// are still versions' names.
struct VersionNaming {
    std::string Stem;
    std::string Extension;
};

// The highest number a version may carry: far beyond any count of saves, and
// low enough that counting on from it never wraps.
inline constexpr std::uint64_t HighestVersionNumber = 999'999'999'999'999'999;

struct VersionNameParts {
    // YYYYMMDD
    std::string Day;
    // The version's number; none in a name of an earlier release.
    std::optional<std::uint64_t> Number;
};

// stamp: YYYYMMDD-HHMMSS.
std::string NumberedVersionName(const VersionNaming &naming, std::string_view stamp,
                                std::uint64_t number);

// The parts of a name of either form; nothing for any other name.
std::optional<VersionNameParts> ParseVersionName(const VersionNaming &naming,
                                                 std::string_view name);

// A number written as plain decimal digits, at most HighestVersionNumber.
std::optional<std::uint64_t> ParseVersionNumber(std::string_view digits);
