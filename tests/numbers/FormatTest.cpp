/*
 * Pins the exact text that FormatGeneral, FormatFixed and FormatGrouped give for chosen doubles.
 * Each rule has a table that pairs a value with its full expected text, and each row runs as a
 * test of its own, so signs, trailing zeros and special values are checked together. Many rows sit
 * where a rule changes: ties, the switch to exponent form, negative zero. A separate test covers
 * the length limit of the fixed form.
 */
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "CaseName.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

struct GeneralCase {
    double Value;
    std::string Expected;
};

// GoogleTest finds PrintTo through the namespace of the type, so it has to stay beside the struct;
// a failed row then shows its expected text.
void PrintTo(const GeneralCase &c, std::ostream *out) {
    *out << c.Expected;
}

class FormatGeneralTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTest, WritesAtMostFifteenDigits) {
    EXPECT_EQ(FormatGeneral(GetParam().Value), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneralTest,
    testing::Values(
        GeneralCase{5000, "5000"}, GeneralCase{3 * 0.1, "0.3"}, GeneralCase{7 * 1.1, "7.7"},
        GeneralCase{1.0 / 3, "0.333333333333333"}, GeneralCase{0.00001, "0.00001"},
        GeneralCase{0.000001, "1E-6"}, GeneralCase{0.00000015, "1.5E-7"}, GeneralCase{1e15, "1E15"},
        GeneralCase{999999999999999.9, "1E15"}, GeneralCase{123456789012345.6, "123456789012346"},
        GeneralCase{9007199254740992.0, "9.00719925474099E15"}, GeneralCase{-2.25e20, "-2.25E20"},
        GeneralCase{-0.0, "0"}, GeneralCase{0, "0"}, GeneralCase{Infinity, "+Inf"},
        GeneralCase{-Infinity, "-Inf"}, GeneralCase{NaN, "Nan"}, GeneralCase{-0.3, "-0.3"},
        GeneralCase{1e14, "100000000000000"}, GeneralCase{6000, "6000"},
        GeneralCase{1e300, "1E300"}, GeneralCase{4.9406564584124654e-324, "4.94065645841247E-324"},
        GeneralCase{1.7976931348623157e308, "1.79769313486232E308"}),
    [](const auto &info) { return NumberName(info.param.Value); });

struct FixedCase {
    double Value;
    int Decimals;
    std::string Expected;
};

void PrintTo(const FixedCase &c, std::ostream *out) {
    *out << c.Expected;
}

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsTiesOfTheExactValueAwayFromZero) {
    EXPECT_EQ(FormatFixed(GetParam().Value, GetParam().Decimals), GetParam().Expected);
}

// What counts is the stored double, not the decimal typed: 2.675 is held slightly below the tie
// and gives 2.67, while 0.125 is held exactly and gives 0.13. A result of zero loses its minus
// sign, so -0.001 becomes 0.00.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFixedTest,
    testing::Values(
        FixedCase{0.125, 2, "0.13"}, FixedCase{-0.125, 2, "-0.13"}, FixedCase{2.675, 2, "2.67"},
        FixedCase{1.005, 2, "1.00"}, FixedCase{12.345, 2, "12.35"}, FixedCase{2.5, 2, "2.50"},
        FixedCase{-0.001, 2, "0.00"}, FixedCase{1e20, 2, "100000000000000000000.00"},
        FixedCase{0.25, 1, "0.3"}, FixedCase{0.35, 1, "0.3"}, FixedCase{0.05, 1, "0.1"},
        FixedCase{99.95, 1, "100.0"}, FixedCase{0, 2, "0.00"}, FixedCase{-0.0, 1, "0.0"},
        FixedCase{Infinity, 2, "+Inf"}, FixedCase{-Infinity, 1, "-Inf"}, FixedCase{NaN, 2, "Nan"},
        FixedCase{0.004, 2, "0.00"}, FixedCase{0.005, 2, "0.01"}, FixedCase{-0.005, 2, "-0.01"},
        FixedCase{2.4, 2, "2.40"}, FixedCase{45.80152671755725, 1, "45.8"},
        FixedCase{1e300, 2, "1.0E+0300"}, FixedCase{-1e300, 2, "-1.0E+0300"},
        FixedCase{1e252, 2, "1.0E+0252"}, FixedCase{4.9406564584124654e-324, 2, "0.00"}),
    [](const auto &info) {
        // Test names must be unique within a suite; the decimals keep one value at two precisions
        // apart.
        return NumberName(info.param.Value) + "_" + std::to_string(info.param.Decimals) +
               "Decimals";
    });

// Fixed texts longer than 255 characters fall back to the exponent form; the
// minus sign counts. 2e251 has 252 integer digits.
TEST(FormatFixedLengthTest, FallsBackToExponentFormBeyond255Characters) {
    const std::string longest = FormatFixed(2e251, 2);
    EXPECT_EQ(longest.size(), 255u);
    EXPECT_EQ(longest.substr(0, 4), "2000");
    EXPECT_EQ(longest.substr(252), ".00");
    EXPECT_EQ(FormatFixed(-2e251, 2), "-2.0E+0251");
    EXPECT_EQ(FormatFixed(2e252, 2), "2.0E+0252");
    // One decimal fewer leaves room for one more integer digit: 253 + 2 is 255.
    EXPECT_EQ(FormatFixed(2e252, 1).size(), 255u);
    EXPECT_EQ(FormatFixed(2e253, 1), "2.0E+0253");
    EXPECT_EQ(FormatFixed(1.7976931348623157e308, 2), "1.8E+0308");
}

struct GroupedCase {
    double Value;
    std::string Expected;
};

void PrintTo(const GroupedCase &c, std::ostream *out) {
    *out << c.Expected;
}

class FormatGroupedTest : public testing::TestWithParam<GroupedCase> {};

TEST_P(FormatGroupedTest, WritesAWholeNumberInGroupsOfThree) {
    EXPECT_EQ(FormatGrouped(GetParam().Value), GetParam().Expected);
}

// The minus sign follows the value and not the rounded result, so -0.3 gives -0, unlike in the
// fixed form. Seventeen integer digits are the most written in groups: 99e15 is spelled out and
// 1e17 takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatGroupedTest,
    testing::Values(GroupedCase{0, "0"}, GroupedCase{999, "999"}, GroupedCase{1000, "1,000"},
                    GroupedCase{1234, "1,234"}, GroupedCase{0.4, "0"}, GroupedCase{0.5, "1"},
                    GroupedCase{2.5, "3"}, GroupedCase{-2.5, "-3"}, GroupedCase{999.5, "1,000"},
                    GroupedCase{1234.5, "1,235"}, GroupedCase{1234567.5, "1,234,568"},
                    GroupedCase{-0.3, "-0"}, GroupedCase{-0.0, "0"},
                    GroupedCase{99e15, "99,000,000,000,000,000"}, GroupedCase{1.5e17, "1.5E17"},
                    GroupedCase{1e17, "1E17"}, GroupedCase{Infinity, "+Inf"},
                    GroupedCase{-Infinity, "-Inf"}, GroupedCase{NaN, "0"}, GroupedCase{-NaN, "0"},
                    GroupedCase{13100, "13,100"}, GroupedCase{0.04, "0"},
                    GroupedCase{123456, "123,456"}),
    [](const auto &info) { return NumberName(info.param.Value); });

} // namespace
