/*
 * Checks both directions of the naming of versions for one stem and extension. The first suite is
 * a table of names, each with the day and number that ParseVersionName must give, or with no day
 * where the name must be refused. The second builds names with NumberedVersionName, checks their
 * order and hands them back to the parser.
 */
#include "files/VersionName.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const VersionNaming Naming{"Dorvanta", ".csv"};

// Day doubles as the mark of an accepted name: without it the parse must give nothing. A Day
// without a Number is a name that counts as a version but carries no number.
struct NameCase {
    const char *Name;
    std::optional<std::string> Day;
    std::optional<std::uint64_t> Number;
};

void PrintTo(const NameCase &c, std::ostream *out) {
    *out << c.Name;
}

class VersionNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(VersionNameTest, TellsTheNamesOfVersions) {
    const NameCase &c = GetParam();
    const std::optional<VersionNameParts> parts = ParseVersionName(Naming, c.Name);
    // Stops the test on a mismatch, so the lines below dereference c.Day only when it holds a
    // value.
    ASSERT_EQ(parts.has_value(), c.Day.has_value());
    if (parts) {
        EXPECT_EQ(parts->Day, *c.Day);
        EXPECT_EQ(parts->Number, c.Number);
    }
}

// The digits after the time decide most cases. Six or more are a number, so 000042 gives 42, up to
// the eighteen nines of HighestVersionNumber; the nineteen digits of the next row are refused. No
// suffix, 2 or 999 gives a day without a number, while 1, 02 and 1000 are refused.
INSTANTIATE_TEST_SUITE_P(
    Names, VersionNameTest,
    testing::Values(NameCase{"Dorvanta-20261215-204400-000042.csv", "20261215", 42},
                    NameCase{"Dorvanta-20261215-204400-1234567.csv", "20261215", 1234567},
                    NameCase{"Dorvanta-20261215-204400-999999999999999999.csv", "20261215",
                             HighestVersionNumber},
                    NameCase{"Dorvanta-20261215-204400.csv", "20261215", std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-2.csv", "20261215", std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-999.csv", "20261215", std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-1.csv", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-02.csv", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-1000.csv", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-1000000000000000000.csv", std::nullopt,
                             std::nullopt},
                    NameCase{"Dorvanta-20261215-204400--00042.csv", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-2026121-2044000-000042.csv", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-20261215-204400-000042.txt", std::nullopt, std::nullopt},
                    NameCase{"notes.txt", std::nullopt, std::nullopt},
                    NameCase{"Dorvanta-1.csv", std::nullopt, std::nullopt}),
    [](const auto &info) {
        std::string name = info.param.Name;
        // GoogleTest wants only ASCII letters, digits and underscores here, so notes.txt becomes
        // notes_txt.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// Byte order is what ls sorts by in the C locale; the six digits keep the
// names of one second in the order of their numbers.
TEST(NumberedVersionNameTest, ListsInTheOrderOfItsNumbers) {
    std::vector<std::string> names;
    // 999999 is the last number that fits six digits; 1000000 would sort before it, since '1'
    // comes before '9'.
    for (std::uint64_t number : {1, 2, 9, 10, 22, 100, 99999, 999999})
        names.push_back(NumberedVersionName(Naming, "20261215-204400", number));
    EXPECT_EQ(names.front(), "Dorvanta-20261215-204400-000001.csv");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string &name : names)
        EXPECT_TRUE(ParseVersionName(Naming, name)) << name;
}

} // namespace
