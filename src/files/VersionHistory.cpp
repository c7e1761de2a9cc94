#include "files/VersionHistory.h"

#include <algorithm>
#include <numeric>
#include <set>

bool VersionSavedBefore(const KeptVersion &a, const KeptVersion &b) {
    return a.Sequence != b.Sequence ? a.Sequence < b.Sequence : a.Name < b.Name;
}

std::vector<bool> VersionsKept(const std::vector<KeptVersion> &versions) {
    std::vector<std::size_t> newestFirst(versions.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    std::sort(newestFirst.begin(), newestFirst.end(), [&](std::size_t a, std::size_t b) {
        return VersionSavedBefore(versions[b], versions[a]);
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
