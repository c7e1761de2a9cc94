/*
 * Checks the text cleaning used on number texts: trimming low bytes at both ends and removing
 * ASCII commas. Tables of input and expected text drive the parameterised suites, and each input
 * also supplies its case's name and printed form. Plain tests cover what a table cannot show:
 * where a view points and how length matters.
 */
#include "numbers/TextCleaning.h"
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CaseName.h"

namespace {

struct CleaningCase {
    std::string Input;
    std::string Expected;
};

void PrintTo(const CleaningCase &c, std::ostream *out) {
    *out << c.Input;
}

// GoogleTest needs names unique within a suite, so two cases cannot share an input. "\t12\n"
// becomes Tab_12_Lf.
std::string NameOf(const testing::TestParamInfo<CleaningCase> &info) {
    return SpelledName(info.param.Input);
}

class TrimTextTest : public testing::TestWithParam<CleaningCase> {};

TEST_P(TrimTextTest, RemovesControlBytesAndSpacesAtBothEndsOnly) {
    EXPECT_EQ(TrimText(GetParam().Input), GetParam().Expected);
}

// Inputs holding NUL pass an explicit length, as a plain literal would end at the first one.
INSTANTIATE_TEST_SUITE_P(Texts, TrimTextTest,
                         testing::Values(CleaningCase{"\t12\n", "12"},
                                         CleaningCase{"  1 2  ", "1 2"},
                                         CleaningCase{std::string("\x01\x1f 5\r\n\v\f", 8), "5"},
                                         CleaningCase{std::string("\0x\0", 3), "x"},
                                         CleaningCase{" \t\r\n", ""}, CleaningCase{"", ""},
                                         // An ideographic space or a no-break space is not a blank.
                                         CleaningCase{"\u300012", "\u300012"},
                                         CleaningCase{"12\u00a0", "12\u00a0"},
                                         CleaningCase{"\x7f", "\x7f"}),
                         NameOf);

class StripCommasTest : public testing::TestWithParam<CleaningCase> {};

TEST_P(StripCommasTest, RemovesEveryAsciiCommaAndNothingElse) {
    EXPECT_EQ(StripCommas(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, StripCommasTest,
                         testing::Values(CleaningCase{"1,234,567", "1234567"},
                                         CleaningCase{" 1,2 ", " 12 "}, CleaningCase{",,,", ""},
                                         CleaningCase{"1\uff0c000", "1\uff0c000"},
                                         CleaningCase{"abc", "abc"}),
                         NameOf);

// Runs over the same table as StripCommas, so both must agree.
TEST_P(StripCommasTest, CommaFreeTextViewsTheSameText) {
    EXPECT_EQ(CommaFreeText(GetParam().Input).View(), GetParam().Expected);
}

TEST(CommaFreeTextTest, ViewsATextWithoutCommasWhereItIs) {
    const std::string price = "1234.5";
    // Compares addresses, not characters: equal text in a copy would fail.
    EXPECT_EQ(CommaFreeText(price).View().data(), price.data());
}

// Up to 32 characters the text is stripped in place, beyond in a string.
TEST(CommaFreeTextTest, StripsShortAndLongTexts) {
    for (const std::size_t digits : {31, 32, 33, 300}) {
        // The comma forces stripping; inputs of 32 and 33 characters leave 31 and 32, so both
        // lengths straddle the limit.
        const std::string text = std::string(digits, '1') + ",";
        EXPECT_EQ(CommaFreeText(text).View(), std::string(digits, '1')) << digits;
    }
}

TEST(TrimmedViewTest, DropsBytesUpToSpaceAtBothEndsOnly) {
    EXPECT_EQ(TrimmedView(std::string("\0\t a b\r \x01", 9)), "a b");
    // The literal is split because \x7Fa would read as one hex escape. 0xA0 must survive even
    // where char is signed and it compares below space.
    EXPECT_EQ(TrimmedView("\x7F"
                          "a\xA0"),
              "\x7F"
              "a\xA0");
}

} // namespace
