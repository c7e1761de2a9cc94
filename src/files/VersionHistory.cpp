#include "files/VersionHistory.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <numeric>
#include <set>
#include <sstream>

std::vector<bool> VersionsKept(const std::vector<KeptVersion> &versions) {
    std::vector<std::size_t> newestFirst(versions.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    std::sort(newestFirst.begin(), newestFirst.end(), [&](std::size_t a, std::size_t b) {
        return versions[a].Sequence > versions[b].Sequence;
    });
    std::vector<bool> kept(versions.size(), false);
    // Going back from the newest, the first version met of a day is that
    // day's last, and likewise for a month.
    std::set<std::string> daysMet;
    std::set<std::string> monthsMet;
    std::set<std::string> daysKept;
    std::size_t days = 0;
    std::size_t months = 0;
    for (std::size_t rank = 0; rank < newestFirst.size(); ++rank) {
        const KeptVersion &version = versions[newestFirst[rank]];
        const bool lastOfDay = daysMet.insert(version.Day).second;
        const bool lastOfMonth = monthsMet.insert(version.Day.substr(0, 6)).second;
        bool keep = rank < HistoryReach::Saves;
        if (!keep && lastOfDay && days < HistoryReach::Days) {
            keep = true;
            ++days;
        } else if (!keep && lastOfMonth && months < HistoryReach::Months) {
            keep = true;
            ++months;
        }
        if (keep && lastOfDay)
            daysKept.insert(version.Day);
        kept[newestFirst[rank]] = keep;
    }
    // A day that keeps its last version keeps its first too: a busy day of
    // many saves still holds the table as it was first saved that day.
    std::set<std::string> daysOpened;
    for (auto at = newestFirst.rbegin(); at != newestFirst.rend(); ++at) {
        const std::string &day = versions[*at].Day;
        if (daysOpened.insert(day).second && daysKept.count(day) != 0)
            kept[*at] = true;
    }
    return kept;
}

namespace {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool IsDay(std::string_view day) {
    return day.size() == 8 &&
           std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// sequence day device inode size fingerprint name, with "-" for a
// fingerprint not known; the name is last, as it may hold blanks.
std::string VersionListText(const std::vector<KeptVersion> &versions) {
    std::string text;
    for (const KeptVersion &v : versions) {
        char fingerprint[40] = "-";
        if (v.Fingerprint)
            std::snprintf(fingerprint, sizeof fingerprint, "%016" PRIx64 "%016" PRIx64,
                          (*v.Fingerprint)[0], (*v.Fingerprint)[1]);
        char fields[160];
        std::snprintf(
            fields, sizeof fields, "%" PRIu64 " %s %" PRIu64 " %" PRIu64 " %" PRId64 " %s ",
            v.Sequence, v.Day.c_str(), static_cast<std::uint64_t>(v.Device),
            static_cast<std::uint64_t>(v.Inode), static_cast<std::int64_t>(v.Size), fingerprint);
        text += fields + v.Name + "\n";
    }
    return text;
}

std::vector<KeptVersion> ParseVersionList(std::string_view text) {
    std::vector<KeptVersion> versions;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        KeptVersion v;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::string fingerprint;
        if (!(fields >> v.Sequence >> v.Day >> device >> inode >> size >> fingerprint) ||
            fields.get() != ' ' || !std::getline(fields, v.Name) || !IsPlainName(v.Name) ||
            !IsDay(v.Day) || size < 0)
            continue;
        v.Device = static_cast<dev_t>(device);
        v.Inode = static_cast<ino_t>(inode);
        v.Size = static_cast<off_t>(size);
        TextFingerprintValue value{};
        if (fingerprint.size() == 32 &&
            std::sscanf(fingerprint.c_str(), "%16" SCNx64 "%16" SCNx64, &value[0], &value[1]) == 2)
            v.Fingerprint = value;
        versions.push_back(std::move(v));
    }
    return versions;
}
