/*
 * Feeds hand-picked texts to the number reader and pins what comes back. Accepted texts are
 * compared by value and by sign, and rejected ones must raise an error that quotes them untouched.
 * Both tables also go through the variant with a default, which has to agree on good texts and
 * fall back on bad ones. Expected values that a double cannot hold are built from their binary
 * fields, so that no rounding in the test hides one in the reader.
 */
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "ExtendedPrinting.h"

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// A positive extended value that no double can stand for, by its fields.
Extended Fields(std::uint16_t biasedExponent, std::uint64_t significand) {
    // The value is significand / 2^63 x 2^(biasedExponent - 16383). For 1E-3 the exponent 0x3FF5
    // is 16373, giving 2^-10, and the significand stands for 1.024: 1.024 / 1024 = 0.001.
    return ExtendedFromParts({false, biasedExponent, significand});
}

struct AcceptedCase {
    std::string Text;
    Extended Expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the text and not the
// bytes of the struct.
void PrintTo(const AcceptedCase &c, std::ostream *out) {
    *out << c.Text;
}

class ParseNumberAcceptsTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(ParseNumberAcceptsTest, GivesTheValue) {
    const Extended value = ParseNumber(GetParam().Text);
    EXPECT_EQ(value, GetParam().Expected);
    // -0.0 equals 0.0, so only the sign bit shows that "-0", "-." and "-1e-5000" keep their minus.
    EXPECT_EQ(SignBit(value), SignBit(GetParam().Expected));
    // No row expects 42, so a fallback taken by mistake shows up.
    EXPECT_EQ(ParseNumberOr(GetParam().Text, 42), value);
}

// A lone point counts as zero, and an exponent mark needs something after it, though a bare sign
// will do. Above 2^64 neighbouring extended values are 2 apart: 2^64 + 1 is a tie that goes down
// to 2^64, while 2^64 + 3 is a tie that goes up to 2^64 + 4, whose significand is even.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberAcceptsTest,
    testing::Values(
        AcceptedCase{"100", 100}, AcceptedCase{" 12.5 ", 12.5}, AcceptedCase{"\t12.5\t", 12.5},
        AcceptedCase{"\n12.5\r\n", 12.5}, AcceptedCase{"+5", 5}, AcceptedCase{"-0", -0.0},
        AcceptedCase{".5", 0.5}, AcceptedCase{"5.", 5}, AcceptedCase{"1e3", 1000},
        AcceptedCase{"1E-3", Fields(0x3FF5, 0x83126E978D4FDF3B)}, AcceptedCase{".", 0},
        AcceptedCase{"-.", -0.0}, AcceptedCase{"e5", 0}, AcceptedCase{"E5", 0},
        AcceptedCase{".e+", 0}, AcceptedCase{"1e+", 1}, AcceptedCase{"1e-", 1},
        AcceptedCase{"inf", Infinity}, AcceptedCase{"+InF", Infinity},
        AcceptedCase{"-INF", -Infinity}, AcceptedCase{"1e400", Fields(0x452F, 0xDA763FC8CB9FF9E6)},
        AcceptedCase{"1e5000", Infinity}, AcceptedCase{"-1e5000", -Infinity},
        AcceptedCase{"1e-5000", 0}, AcceptedCase{"-1e-5000", -0.0},
        AcceptedCase{"1e999999999999", Infinity}, AcceptedCase{"1e-99999999999999", 0},
        AcceptedCase{"0.0000000000000000000000000000000000001e37", 1},
        AcceptedCase{"000000000000000000000000000000000000000000012", 12},
        // 29 significant digits: the 29th rounds the 28-digit integer, halves to even.
        AcceptedCase{"1.0000000000000000000000000005", 1},
        AcceptedCase{"1.0000000000000000000000000015", 1},
        AcceptedCase{"1.00000000000000000000000000050000001", 1},
        AcceptedCase{"18446744073709551617", 18446744073709551616.0},
        AcceptedCase{"18446744073709551619", ExactExtended(0x8000000000000002, 1)},
        AcceptedCase{"0.1", Fields(0x3FFB, 0xCCCCCCCCCCCCCCCD)}, AcceptedCase{"2500", 2500}),
    [](const auto &info) { return SpelledName(info.param.Text); });

// NaN is unequal to itself, so these texts cannot sit in the table above, which compares with
// EXPECT_EQ.
TEST(ParseNumberTest, NanInAnyCaseAndWithAnySign) {
    for (const char *text : {"nan", "nAn", "NAN", "-nan", "+Nan", " nan "}) {
        EXPECT_TRUE(IsNaN(ParseNumber(text))) << text;
    }
}

TEST(ParseNumberTest, NarrowsToDoubleByNearestEven) {
    EXPECT_EQ(static_cast<double>(ParseNumber("1e400")), std::numeric_limits<double>::infinity());
    EXPECT_GT(ParseNumber("1e400"), std::numeric_limits<double>::max());
    EXPECT_EQ(static_cast<double>(ParseNumber("4.9406564584124654e-324")), 4.9406564584124654e-324);
    // Slightly more than half the smallest subnormal double, so it goes up; the excess is large
    // enough to survive the first rounding to extended.
    EXPECT_EQ(static_cast<double>(ParseNumber("2.4703282292062328e-324")), 4.9406564584124654e-324);
    EXPECT_EQ(static_cast<double>(ParseNumber("0.1")), 0.1);
}

TEST(ParseNumberTest, SubnormalAndLargestExtendedValues) {
    EXPECT_EQ(ParseNumber("3.6451995318824746025e-4951"),
              std::numeric_limits<Extended>::denorm_min());
    EXPECT_EQ(ParseNumber("1.8e-4951"), 0);
    EXPECT_EQ(ParseNumber("1.9e-4951"), std::numeric_limits<Extended>::denorm_min());
    EXPECT_EQ(ParseNumber("1.18973149535723176502e4932"), std::numeric_limits<Extended>::max());
    EXPECT_EQ(ParseNumber("1.1897314953572317651e4932"), Infinity);
}

class ParseNumberRejectsTest : public testing::TestWithParam<std::string> {};

// The message keeps blanks that trimming would remove: " abc" is quoted with its leading space. An
// exception of another type is not caught here and fails the test as well.
TEST_P(ParseNumberRejectsTest, RaisesConversionErrorQuotingTheTextAsPassed) {
    const std::string &text = GetParam();
    try {
        ParseNumber(text);
        ADD_FAILURE() << "accepted: " << text;
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.what(), "\"" + text + "\" is an invalid float");
    }
    EXPECT_EQ(ParseNumberOr(text, 7), 7);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseNumberRejectsTest,
                         testing::Values("", "   ", "1,000", "1 000", "0x10", "$5", "12円", "１２",
                                         "12\u3000", "e", "1e", "+", "-", "--1", "5.5.5",
                                         "Infinity", "infx", "+-1", "1e+-2", "1e2.5", "1.e", " abc",
                                         ",", "1e 2", "in", "nan1", "1d2", "1f"),
                         ByText);

TEST(ParseNumberTest, LengthLimitCountsTheTrimmedText) {
    const std::string digits255(255, '1');
    EXPECT_NO_THROW(ParseNumber(digits255));
    // 258 bytes in all, but 255 once the blanks are gone.
    EXPECT_NO_THROW(ParseNumber("  " + digits255 + "\t"));
    EXPECT_THROW(ParseNumber(digits255 + "1"), ConversionError);
}

TEST(ParseNumberTest, DefaultIsKeptAtExtendedPrecision) {
    EXPECT_EQ(ParseNumberOr("abc", 0), 0);
    EXPECT_EQ(ParseNumberOr("", 0), 0);
    EXPECT_EQ(ParseNumberOr("1,000", 0), 0);
    // The default is the double 0.1 widened, which differs from the value that the text "0.1"
    // reads as.
    EXPECT_EQ(ParseNumberOr("x", 0.1), Extended(0.1));
}

} // namespace
