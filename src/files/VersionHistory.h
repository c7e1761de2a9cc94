#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "files/TextFingerprint.h"

// One earlier version that a save put into the backup folder, as the folder's
// own list records it. Only files on that list are ever removed, and only
// while the name is a version's name, still stands for the very file that
// was put there, and that file still holds the bytes of the fingerprint.
struct KeptVersion {
    // Counts the versions in the order of the saves that made them; the
    // clock may be set back, so it alone gives the order. The number in the
    // version's name, where the name has one.
    std::uint64_t Sequence = 0;
    // YYYYMMDD, local time of the save, for the days and months kept.
    std::string Day;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    // Of the version's bytes; a version without one is never removed.
    std::optional<TextFingerprintValue> Fingerprint;
    std::string Name;
};

// How far back the history reaches: every version of the newest saves, then
// the last version of each earlier day with a save, then the last of each
// earlier month; and of each day whose last version stays, its first one.
struct HistoryReach {
    static constexpr std::size_t Saves = 20;
    static constexpr std::size_t Days = 30;
    static constexpr std::size_t Months = 12;
};

// Which of the versions the history keeps: one flag for each, in the order
// given. The newest version (the highest sequence) is always kept. Equal
// sequences, which only a list edited by hand holds, go by name.
std::vector<bool> VersionsKept(const std::vector<KeptVersion> &versions);

// The order of the saves that made the versions.
bool VersionSavedBefore(const KeptVersion &a, const KeptVersion &b);
