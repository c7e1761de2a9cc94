/*
 * Writes the list of versions as text and reads it back leniently: a line that does not parse is
 * left out and marks the list as damaged, while the lines around it are still taken. The reader
 * first judges the text as a whole, by its last line break, its first line and its end line, then
 * goes through the lines in order. A version line is taken apart from the front, field by field,
 * in the order the writer put them.
 */
#include "files/VersionList.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <set>

#include "files/VersionName.h"

namespace {

constexpr std::string_view Header = "versions 2";
constexpr std::string_view NextField = "next ";
constexpr std::string_view End = "end";

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Eight digits are enough; whether they make a real date is not checked, so 20269999 passes.
bool IsDay(std::string_view day) {
    return day.size() == 8 &&
           std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A device, inode or size: any value of 64 bits.
std::optional<std::uint64_t> ParseUnsigned(std::string_view digits) {
    if (digits.empty() || digits.size() > 20)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying whether value * 10 + digit would pass UINT64_MAX,
        // 18446744073709551615. With 1844674407370955161 read so far, a last digit 5 gives a limit
        // of the same number and passes; a 6 lowers the limit by one and is refused.
        if (c < '0' || c > '9' || value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The next field up to a blank, taken off the line.
std::string_view TakeField(std::string_view &line) {
    // Without a blank the whole rest is the field and the line is left empty. Two blanks in a row
    // give an empty field, which the number parsers refuse.
    const std::size_t blank = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, blank);
    line.remove_prefix(std::min(blank + 1, line.size()));
    return field;
}

// The caller has checked that there are 32 characters. Digits a to f are taken in lower case
// alone, as VersionListText writes them, and sixteen shifts of four bits fill one half exactly.
std::optional<TextFingerprintValue> ParseFingerprint(std::string_view text) {
    TextFingerprintValue value{};
    for (std::size_t half = 0; half < 2; ++half)
        for (const char c : text.substr(16 * half, 16)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value[half] = value[half] << 4 | static_cast<std::uint64_t>(digit);
        }
    return value;
}

// sequence day device inode size fingerprint name, with "-" for a
// fingerprint not known; the name is last, as it may hold blanks. Every
// number is plain digits: a sign or a value beyond the field's range is no
// version line, rather than a number that wraps.
std::optional<KeptVersion> ParseVersionLine(std::string_view line) {
    KeptVersion v;
    const std::optional<std::uint64_t> sequence = ParseVersionNumber(TakeField(line));
    v.Day = std::string(TakeField(line));
    const std::optional<std::uint64_t> device = ParseUnsigned(TakeField(line));
    const std::optional<std::uint64_t> inode = ParseUnsigned(TakeField(line));
    const std::optional<std::uint64_t> size = ParseUnsigned(TakeField(line));
    const std::string_view fingerprint = TakeField(line);
    v.Name = std::string(line);
    // The size goes into a signed off_t, so it stops at INT64_MAX, while device and inode may use
    // all 64 bits. The sequence has the tighter limit of ParseVersionNumber.
    if (!sequence || !device || !inode || !size || *size > INT64_MAX || !IsDay(v.Day) ||
        !IsPlainName(v.Name))
        return std::nullopt;
    if (fingerprint.size() == 32) {
        v.Fingerprint = ParseFingerprint(fingerprint);
        if (!v.Fingerprint)
            return std::nullopt;
    } else if (fingerprint != "-") {
        return std::nullopt;
    }
    v.Sequence = *sequence;
    v.Device = static_cast<dev_t>(*device);
    v.Inode = static_cast<ino_t>(*inode);
    v.Size = static_cast<off_t>(*size);
    return v;
}

} // namespace

std::string VersionListText(const VersionList &list) {
    std::string text =
        std::string(Header) + "\n" + std::string(NextField) + std::to_string(list.Next) + "\n";
    for (const KeptVersion &v : list.Versions) {
        char fingerprint[40] = "-";
        if (v.Fingerprint)
            std::snprintf(fingerprint, sizeof fingerprint, "%016" PRIx64 "%016" PRIx64,
                          (*v.Fingerprint)[0], (*v.Fingerprint)[1]);
        // Four numbers of at most 20 characters, a day of 8, a fingerprint of 32, six blanks and
        // the closing null make 127. The name has no such bound and is therefore appended outside
        // the buffer.
        char fields[160];
        std::snprintf(
            fields, sizeof fields, "%" PRIu64 " %s %" PRIu64 " %" PRIu64 " %" PRId64 " %s ",
            v.Sequence, v.Day.c_str(), static_cast<std::uint64_t>(v.Device),
            static_cast<std::uint64_t>(v.Inode), static_cast<std::int64_t>(v.Size), fingerprint);
        text += fields + v.Name + "\n";
    }
    return text + std::string(End) + "\n";
}

VersionList ParseVersionList(std::string_view text) {
    VersionList list;
    // The program never writes an empty list, nor one without a line break
    // at its end.
    list.Damaged = text.empty() || text.back() != '\n';
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    const bool current = !lines.empty() && lines.front() == Header;
    if (current) {
        // Checked before the header is taken off, so a list of the header alone counts as damaged:
        // its last line is then the header, not the end line.
        list.Damaged = list.Damaged || lines.back() != End;
        lines.erase(lines.begin());
        if (!lines.empty() && lines.back() == End)
            lines.pop_back();
    }
    std::uint64_t next = 0;
    std::set<std::string> names;
    for (const std::string_view line : lines) {
        // In a list without the header such a line is no field of its own: it goes on to
        // ParseVersionLine, which refuses it because "next" is no number, and the list counts as
        // damaged.
        if (current && line.substr(0, NextField.size()) == NextField) {
            const std::optional<std::uint64_t> number =
                ParseVersionNumber(line.substr(NextField.size()));
            if (number)
                next = std::max(next, *number);
            list.Damaged = list.Damaged || !number;
            continue;
        }
        std::optional<KeptVersion> version = ParseVersionLine(line);
        if (!version) {
            list.Damaged = true;
            continue;
        }
        if (names.insert(version->Name).second)
            list.Versions.push_back(std::move(*version));
    }
    // next is still 0 when no line gave a number, and becomes 1 here.
    list.Next = std::max<std::uint64_t>(next, 1);
    return list;
}
