/*
 * Checks the texts for system error numbers: exact wording for some, a text for each number from 0
 * to 124, and a fallback naming the number outside that range.
 */
#include <gtest/gtest.h>

#include "files/FileErrors.h"

namespace {

TEST(SystemErrorTextTest, NamedNumbersGiveTheirTexts) {
    const std::vector<std::pair<int, std::string>> named{
        {0, "Success"},
        {2, "No such file or directory"},
        {11, "Try again"},
        {13, "Permission denied"},
        {21, "Is a directory"},
        {28, "No space left on device"},
        {30, "Read-only file system"},
        {124, "Wrong medium type"},
    };
    for (const auto &[number, text] : named)
        EXPECT_EQ(SystemErrorText(number), text) << number;
}

TEST(SystemErrorTextTest, EveryNumberOfTheTableHasAText) {
    for (int number = 0; number <= 124; ++number)
        EXPECT_FALSE(SystemErrorText(number).empty()) << number;
}

// 125 and -1 are the nearest numbers beyond either end, so a bound off by one shows here.
TEST(SystemErrorTextTest, NumbersOutsideTheTableAreUnknown) {
    EXPECT_EQ(SystemErrorText(125), "Unknown Error (125)");
    EXPECT_EQ(SystemErrorText(-1), "Unknown Error (-1)");
}

} // namespace
