/*
 * Checks two text helpers against tables of cases: ParseIniInteger, which turns a value's text
 * into a 32-bit integer or nothing, and UnquoteValue, which strips one pair of quotes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "app/IniText.h"

namespace {

struct IntegerCase {
    std::string Text;
    // Empty when the text must be rejected, which keeps a failure apart from a parsed 0.
    std::optional<std::int32_t> Expected;
};

// The quotes make leading and trailing blanks visible in a failure message.
void PrintTo(const IntegerCase &c, std::ostream *os) {
    *os << '"' << c.Text << '"';
}

class ParseIniIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIniIntegerTest, GivesTheNumberOrNothing) {
    EXPECT_EQ(ParseIniInteger(GetParam().Text), GetParam().Expected);
}

// After optional blanks and one sign comes an optional base prefix: -$10 is -(1 * 16) = -16, %101
// is 4 + 1 = 5 and &17 is 8 + 7 = 15. The whole text must fit, so a trailing blank or NUL is
// refused. Hexadecimal doesn't wrap: $FFFFFFFF is 4294967295, above the maximum, and gives nothing
// rather than -1. Length counts too: 255 characters parse and 256 don't, though both spell 9. The
// smallest value is written as a subtraction because 2147483648 doesn't fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Grammar, ParseIniIntegerTest,
                         testing::ValuesIn(std::vector<IntegerCase>{
                             {"4", 4},
                             {"0", 0},
                             {"-7", -7},
                             {"+7", 7},
                             {"  \t12", 12},
                             {"$1F", 31},
                             {"0x1F", 31},
                             {"0X1f", 31},
                             {"x1F", 31},
                             {"X1F", 31},
                             {"-$10", -16},
                             {"%101", 5},
                             {"&17", 15},
                             {"007", 7},
                             {"", std::nullopt},
                             {"-", std::nullopt},
                             {"$", std::nullopt},
                             {"0x", std::nullopt},
                             {"%2", std::nullopt},
                             {"&8", std::nullopt},
                             {"1F", std::nullopt},
                             {"12abc", std::nullopt},
                             {"1.0", std::nullopt},
                             {"8.0", std::nullopt},
                             {"1e3", std::nullopt},
                             {"12 3", std::nullopt},
                             {"12 ", std::nullopt},
                             {"eight", std::nullopt},
                             {"--1", std::nullopt},
                             {"0x-1", std::nullopt},
                             {"2147483647", 2147483647},
                             {"-2147483648", -2147483647 - 1},
                             {"2147483648", std::nullopt},
                             {"-2147483649", std::nullopt},
                             {"$7FFFFFFF", 2147483647},
                             {"$FFFFFFFF", std::nullopt},
                             {"99999999999999999999999999", std::nullopt},
                             {std::string(254, '0') + "9", 9},
                             {std::string(255, '0') + "9", std::nullopt},
                             {std::string("1\0", 2), std::nullopt},
                         }),
                         [](const auto &info) { return SpelledName(info.param.Text); });

struct QuoteCase {
    std::string Value;
    std::string Expected;
};

void PrintTo(const QuoteCase &c, std::ostream *os) {
    *os << c.Value;
}

class UnquoteValueTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(UnquoteValueTest, DropsOneMatchingPair) {
    EXPECT_EQ(UnquoteValue(GetParam().Value), GetParam().Expected);
}

// Just the outer pair goes, so ""8"" becomes "8" with its inner quotes. A single quote character
// can't be both ends of a pair and stays, as do ends that differ.
INSTANTIATE_TEST_SUITE_P(Pairs, UnquoteValueTest,
                         testing::ValuesIn(std::vector<QuoteCase>{
                             {"\"8\"", "8"},
                             {"'8'", "8"},
                             {"\"\"", ""},
                             {"\"", "\""},
                             {"'", "'"},
                             {"\"8'", "\"8'"},
                             {"\"\"8\"\"", "\"8\""},
                             {"8", "8"},
                         }),
                         [](const auto &info) { return SpelledName(info.param.Value); });

} // namespace
