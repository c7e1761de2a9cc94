/*
 * Builds the names of versions and takes them apart again. A name is read from both ends, stem and
 * extension first, so that what remains is the time stamp and perhaps a suffix; the length of that
 * suffix decides whether it is the version's number or the older count within one second.
 */
#include "files/VersionName.h"

#include <algorithm>

namespace {

constexpr std::size_t StampLength = 15;
constexpr std::size_t NumberDigits = 6;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string NumberedVersionName(const VersionNaming &naming, std::string_view stamp,
                                std::uint64_t number) {
    // Pads with zeros but never cuts: 42 becomes 000042, while 1234567 stays as it is.
    std::string digits = std::to_string(number);
    if (digits.size() < NumberDigits)
        digits.insert(0, NumberDigits - digits.size(), '0');
    return naming.Stem + "-" + std::string(stamp) + "-" + digits + naming.Extension;
}

std::optional<std::uint64_t> ParseVersionNumber(std::string_view digits) {
    // Eighteen digits at most: the value always fits, and so does the one
    // that counting on from it gives.
    if (!AllDigits(digits) || digits.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::optional<VersionNameParts> ParseVersionName(const VersionNaming &naming,
                                                 std::string_view name) {
    // The shortest name possible: for Dorvanta and .csv it is 8 + 1 + 15 + 4 = 28 characters.
    // Testing the length first keeps the positions read below, stamp[8] among them, inside the
    // name.
    const std::size_t fixed = naming.Stem.size() + 1 + StampLength + naming.Extension.size();
    if (name.size() < fixed || name.substr(0, naming.Stem.size()) != naming.Stem ||
        name[naming.Stem.size()] != '-' ||
        name.substr(name.size() - naming.Extension.size()) != naming.Extension)
        return std::nullopt;
    std::string_view rest = name.substr(naming.Stem.size() + 1);
    rest.remove_suffix(naming.Extension.size());
    const std::string_view stamp = rest.substr(0, StampLength);
    if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9)))
        return std::nullopt;
    VersionNameParts parts{std::string(stamp.substr(0, 8)), std::nullopt};
    rest.remove_prefix(StampLength);
    if (rest.empty())
        return parts;
    if (rest[0] != '-')
        return std::nullopt;
    const std::string_view suffix = rest.substr(1);
    // Six digits or more are a number, so 000042 gives 42, and more than eighteen are refused.
    // Four or five digits fit neither form, and a lone "-" leaves an empty suffix, which AllDigits
    // refuses.
    if (suffix.size() >= NumberDigits) {
        parts.Number = ParseVersionNumber(suffix);
        return parts.Number ? std::optional(parts) : std::nullopt;
    }
    // An earlier release's -2 to -999 within one second.
    if (AllDigits(suffix) && suffix.size() <= 3 && suffix[0] != '0' && suffix != "1")
        return parts;
    return std::nullopt;
}
