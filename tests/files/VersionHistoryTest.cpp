#include "files/VersionHistory.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The day of a save, counted from 2026-10-01 (day 0); months have their
// real lengths, so days 31 and 61 open November and December.
std::string Day(int day) {
    static const int monthDays[] = {31, 30, 31, 31, 28, 31, 30, 31, 30, 31, 31, 30};
    int year = 2026;
    int month = 10;
    for (int m = 0; day >= monthDays[m % 12]; m = (m + 1) % 12) {
        day -= monthDays[m % 12];
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day + 1);
    return text;
}

struct HistoryCase {
    std::string Name;
    // The day of each save, in the order of the saves.
    std::vector<std::string> Days;
    // Whether the save with this sequence number (from 1) keeps its version.
    std::function<bool(int sequence)> Kept;
};

void PrintTo(const HistoryCase &c, std::ostream *out) {
    *out << c.Name;
}

std::vector<std::string> Repeat(const std::vector<std::string> &days, int times) {
    std::vector<std::string> repeated;
    for (const std::string &day : days)
        repeated.insert(repeated.end(), static_cast<std::size_t>(times), day);
    return repeated;
}

std::vector<std::string> DaysFrom(int first, int count, int step = 1) {
    std::vector<std::string> days;
    for (int i = 0; i < count; ++i)
        days.push_back(Day(first + i * step));
    return days;
}

class VersionHistoryTest : public testing::TestWithParam<HistoryCase> {};

TEST_P(VersionHistoryTest,
       KeepsTheNewestSavesThenTheLastOfEachDayThenOfEachMonthAndTheFirstOfEachDayKept) {
    const HistoryCase &c = GetParam();
    std::vector<KeptVersion> versions;
    // Listed newest first, as a list rewritten by hand might be: the order
    // comes from the sequence numbers alone.
    for (int sequence = static_cast<int>(c.Days.size()); sequence >= 1; --sequence)
        versions.push_back(
            {static_cast<std::uint64_t>(sequence), c.Days[sequence - 1], 1, 1, 1, {}, "v"});
    const std::vector<bool> kept = VersionsKept(versions);
    ASSERT_EQ(kept.size(), versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i)
        EXPECT_EQ(kept[i], c.Kept(static_cast<int>(versions[i].Sequence)))
            << "the version of save " << versions[i].Sequence << " on " << versions[i].Day;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, VersionHistoryTest,
    testing::Values(
        // The newest twenty, and the day's first: the table as first saved.
        HistoryCase{"TwentyTwoSavesInOneMinute", Repeat({Day(70)}, 22),
                    [](int s) { return s != 2; }},
        // 50 days with two saves each: the newest 20 are days 40 to 49,
        // then the last of days 10 to 39 and so their first; days 0 to 9
        // are in October, whose last version is kept already.
        HistoryCase{"TwoSavesADayForFiftyDays", Repeat(DaysFrom(0, 50), 2),
                    [](int s) { return s > 20; }},
        // One save a month for 70 months, then 20 saves on one day: 30
        // months count as days, 12 more as months.
        HistoryCase{"OneSaveAMonthThenABusyDay",
                    [] {
                        std::vector<std::string> days;
                        for (int month = 0; month < 70; ++month)
                            days.push_back(std::to_string(2020 + month / 12) +
                                           (month % 12 < 9 ? "0" : "") +
                                           std::to_string(month % 12 + 1) + "15");
                        const std::vector<std::string> busy = Repeat({"20260101"}, 20);
                        days.insert(days.end(), busy.begin(), busy.end());
                        return days;
                    }(),
                    [](int s) { return s > 28; }},
        // The clock set back a day before each save: every version is the
        // last of its day, and the newest save still counts as newest.
        HistoryCase{"ClockSetBackEachSave", DaysFrom(60, 25, -1), [](int) { return true; }},
        // The clock far ahead once, then right again: that version is the
        // last of its day like any other, and holds no place ahead of the
        // newer saves of one day, of which the first and the last twenty stay.
        HistoryCase{"OneStampFromTheFuture",
                    [] {
                        std::vector<std::string> days = Repeat({Day(0)}, 23);
                        days[0] = "20991231";
                        return days;
                    }(),
                    [](int s) { return s != 3; }}),
    [](const auto &info) { return info.param.Name; });

} // namespace
