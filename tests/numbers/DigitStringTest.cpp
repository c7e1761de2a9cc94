/*
 * Runs RoundUpward and RoundEven over tables of digit strings and checks the digits and exponent
 * they leave. Each case starts at exponent 0, is rounded in place and is read back through Text.
 * The two tables share one case type, so the rules can be compared on similar digits.
 */
#include "numbers/DigitString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CaseName.h"

namespace {

DigitString Make(const std::string &text, int exponent) {
    DigitString digits;
    // The copy adds no terminator and does not check the room in Digits, so a case's text must fit
    // the array; Length alone marks its end.
    text.copy(digits.Digits.data(), text.size());
    digits.Length = static_cast<int>(text.size());
    digits.Exponent = exponent;
    return digits;
}

std::string Text(const DigitString &digits) {
    return std::string(digits.Digits.data(), digits.Length);
}

struct RoundingCase {
    std::string Digits;
    // How many leading digits to keep; it may be zero, negative or beyond the end.
    int Position;
    std::string Expected;
    int ExpectedExponent;
};

void PrintTo(const RoundingCase &c, std::ostream *out) {
    *out << c.Digits << " at " << c.Position;
}

// gtest takes only letters, digits and underscores in a name, so the position, which may be -1,
// goes through SpelledName. Digits and position together must be unique within a suite.
std::string NameOf(const testing::TestParamInfo<RoundingCase> &info) {
    return info.param.Digits + "_At_" + SpelledName(std::to_string(info.param.Position));
}

class RoundUpwardTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundUpwardTest, KeepsCarriesOrDrops) {
    DigitString digits = Make(GetParam().Digits, 0);
    RoundUpward(digits, GetParam().Position);
    EXPECT_EQ(Text(digits), GetParam().Expected);
    // The exponent is left unchecked when no digits remain.
    if (!GetParam().Expected.empty()) {
        EXPECT_EQ(digits.Exponent, GetParam().ExpectedExponent);
    }
}

// In 9995 at 3 the carry runs through all the nines and leaves 1 with the exponent raised to 1. A
// carry also drops the zeros it makes (1295 gives 13), while zeros already there stay (1200 gives
// 120). The rule for a 4 needs at least one 9 before the second-to-last digit: 1234999 goes up,
// but 123499 does not.
INSTANTIATE_TEST_SUITE_P(
    Strings, RoundUpwardTest,
    testing::Values(RoundingCase{"1235", 3, "124", 0}, RoundingCase{"1234", 3, "123", 0},
                    RoundingCase{"1295", 3, "13", 0}, RoundingCase{"9995", 3, "1", 1},
                    RoundingCase{"1200", 3, "120", 0}, RoundingCase{"123", 3, "123", 0},
                    RoundingCase{"12", 5, "12", 0},
                    // A 4 followed by 9s up to a second-to-last 8 or 9 goes up too.
                    RoundingCase{"1234998", 3, "124", 0}, RoundingCase{"1234989", 3, "124", 0},
                    RoundingCase{"12349999981", 3, "124", 0}, RoundingCase{"1234979", 3, "123", 0},
                    RoundingCase{"1234899", 3, "123", 0}, RoundingCase{"123499", 3, "123", 0},
                    RoundingCase{"1234999", 3, "124", 0}, RoundingCase{"1294999", 2, "13", 0},
                    RoundingCase{"999499999980", 3, "1", 1},
                    // Position 0 leaves the digit 1 a place higher, or nothing.
                    RoundingCase{"5", 0, "1", 1}, RoundingCase{"4998", 0, "1", 1},
                    RoundingCase{"498", 0, "", 0}, RoundingCase{"4", 0, "", 0},
                    RoundingCase{"123", -1, "", 0}),
    NameOf);

class RoundEvenTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundEvenTest, HalvesGoToAnEvenDigit) {
    DigitString digits = Make(GetParam().Digits, 0);
    RoundEven(digits, GetParam().Position);
    EXPECT_EQ(Text(digits), GetParam().Expected);
    EXPECT_EQ(digits.Exponent, GetParam().ExpectedExponent);
}

// Only an exact half looks at the digit before it: 1225 stays at 122 and 1235 goes to 124, but
// 122501 is above the half and goes to 123. A 4 followed by nines stays below the half here, so
// 1224999 gives 122.
INSTANTIATE_TEST_SUITE_P(
    Strings, RoundEvenTest,
    testing::Values(RoundingCase{"1225", 3, "122", 0}, RoundingCase{"1235", 3, "124", 0},
                    RoundingCase{"122501", 3, "123", 0}, RoundingCase{"1224999", 3, "122", 0},
                    RoundingCase{"1200001", 3, "120", 0}, RoundingCase{"1296", 3, "13", 0},
                    RoundingCase{"9996", 3, "1", 1}, RoundingCase{"12", 3, "12", 0}),
    NameOf);

} // namespace
