/*
 * Drives the UTF-8 helpers from both ends: code points are encoded, measured and decoded back, and
 * ill-formed bytes must start no sequence. The length that Utf8SequenceLength gives is the one
 * handed on to Utf8CodePoint, so a wrong length shows up in both checks of the round trip. Encoded
 * surrogates are the exception: they count as ill-formed, yet have a length and a value of their
 * own.
 */
#include <string>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "text/Utf8.h"

namespace {

// Each form's smallest and largest code point, and those beside the surrogates.
TEST(Utf8Test, EveryFormsBoundsEncodeAndDecodeBack) {
    for (const char32_t codePoint : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu,
                                     0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string bytes;
        AppendUtf8(bytes, codePoint);
        const std::size_t length = Utf8SequenceLength(bytes, 0);
        const auto shown = static_cast<unsigned>(codePoint);
        EXPECT_EQ(length, bytes.size()) << std::hex << shown;
        EXPECT_EQ(static_cast<unsigned>(Utf8CodePoint(bytes, 0, length)), shown)
            << std::hex << shown;
    }
}

struct IllFormedCase {
    const char *Name;
    std::string Bytes;
    // 3 for a whole three-byte surrogate form, 0 for other bad bytes, a surrogate cut short among
    // them.
    std::size_t SurrogateLength;
};

class IllFormedUtf8Test : public testing::TestWithParam<IllFormedCase> {};

TEST_P(IllFormedUtf8Test, StartsNoSequence) {
    EXPECT_EQ(Utf8SequenceLength(GetParam().Bytes, 0), 0u);
    EXPECT_EQ(Utf8SurrogateLength(GetParam().Bytes, 0), GetParam().SurrogateLength);
}

const IllFormedCase IllFormedCases[] = {
    {"StrayContinuation", "\x80", 0},
    {"OverlongTwoBytes", "\xC0\xAF", 0},
    {"OverlongThreeBytes", "\xE0\x80\xAF", 0},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0},
    {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", 0},
    {"LeadOfNoForm", "\xF8\x88\x80\x80\x80", 0},
    {"CutShort", "\xE3\x81", 0},
    {"ContinuationMissing",
     "\xE3\x81"
     "a",
     0},
    {"FirstSurrogate", "\xED\xA0\x80", 3},
    {"LastSurrogate", "\xED\xBF\xBF", 3},
    {"SurrogateCutShort", "\xED\xA0", 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, IllFormedUtf8Test, testing::ValuesIn(IllFormedCases), ByCaseName);

TEST(Utf8Test, ASurrogateFormDecodesToItsUnit) {
    // The length is given by hand, as Utf8SequenceLength gives 0 here. 0xED carries 0xD and 0xA0
    // carries 0x20, so the unit is 0xD000 + 0x20 * 64 = 0xD800.
    EXPECT_EQ(static_cast<unsigned>(Utf8CodePoint("\xED\xA0\x80", 0, 3)), 0xD800u);
    EXPECT_EQ(static_cast<unsigned>(Utf8CodePoint("\xED\xBF\xBF", 0, 3)), 0xDFFFu);
}

} // namespace
