/*
 * Checks how arbitrary bytes are turned into text that can be displayed: whole, cut to a number of
 * characters, or only judged against a budget of bytes. All three share one rule, that a bad byte
 * counts as the replacement character shown for it, so the tables for the prefix and the budget
 * build on the one for the whole text.
 */
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "text/DisplayText.h"

namespace {

// The replacement character U+FFFD, three bytes in UTF-8.
const std::string R = "\xEF\xBF\xBD";

TEST(DisplayTextTest, ValidTextIsUnchanged) {
    // The last text is U+FFFF, a noncharacter but well-formed UTF-8, so it stays as it is.
    for (const std::string text : {"", "abc", "株式会社", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"})
        EXPECT_EQ(DisplayableUtf8(text), text);
}

TEST(DisplayTextTest, EachBadByteBecomesAReplacementCharacter) {
    struct Case {
        std::string Bytes;
        std::string Shown;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a" + R + "b"},
        {"\x80\x80", R + R},                 // stray continuation bytes
        {"\xC0\xAF", R + R},                 // overlong '/'
        {"\xE0\x80\xAF", R + R + R},         // overlong three-byte form
        {"\xED\xA0\x80", R + R + R},         // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R}, // above U+10FFFF
        {"\xE3\x81", R + R},                 // cut short at the end
        {"\xE3\x81"
         "a",
         R + R + "a"},                           // cut short before ASCII
        {std::string("a\0b", 3), "a" + R + "b"}, // pango refuses NUL
    };
    for (const Case &c : cases) {
        const std::string shown = DisplayableUtf8(c.Bytes);
        EXPECT_EQ(shown, c.Shown);
        // Given an explicit length, g_utf8_validate also refuses a NUL within the text, so this
        // covers the NUL case too.
        EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
    }
}

const std::string Ellipsis = "\xE2\x80\xA6";

TEST(DisplayTextTest, APrefixEndsBetweenCharactersAndShowsThatTheTextGoesOn) {
    struct Case {
        std::string Bytes;
        // Counts characters, not bytes. The ellipsis comes on top of it, so a limit of 0 still
        // shows the ellipsis when there is any text.
        std::size_t MaxChars;
        std::string Shown;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc" + Ellipsis},
        {"abc", 0, Ellipsis},
        {"株式会社", 4, "株式会社"},
        {"株式会社", 2, "株式" + Ellipsis},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80" + Ellipsis},
        // A bad byte is one character, as it is shown.
        {"a\xFF\xFE"
         "b",
         2, "a" + R + Ellipsis},
        {"a\xFF\xFE", 3, "a" + R + R},
        {"ab\xE3\x81", 3, "ab" + R + Ellipsis},
    };
    // In "ab\xE3\x81" within 3, the first bad byte is the third character and the second is left
    // over, so an ellipsis follows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes + " within " + std::to_string(c.MaxChars));
        EXPECT_EQ(DisplayableUtf8Prefix(c.Bytes, c.MaxChars), c.Shown);
    }
}

TEST(DisplayTextTest, TellsWhetherTheDisplayFormFitsInABudgetOfBytes) {
    struct Case {
        std::string Bytes;
        // Counts the bytes of the form shown, not of the input: "a\xE3\x81" is three bytes but
        // shows as 1 + 3 + 3 = 7, so it fits in 7 and not in 6.
        std::size_t MaxBytes;
        bool Fits;
    };
    const Case cases[] = {
        {"", 0, true},
        {"abc", 3, true},
        {"abc", 2, false},
        {"株", 3, true},
        {"株", 2, false},
        // A bad byte takes the three bytes of its replacement character.
        {"\xFF", 3, true},
        {"\xFF", 2, false},
        {"a\xE3\x81", 7, true},
        {"a\xE3\x81", 6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Bytes + " within " + std::to_string(c.MaxBytes));
        EXPECT_EQ(DisplayableWithin(c.Bytes, c.MaxBytes), c.Fits);
    }
}

} // namespace
