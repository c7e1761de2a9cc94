/*
 * Checks that DisplayableUtf8 returns well-formed text unchanged and puts one U+FFFD in place of
 * each bad byte, not one per broken sequence.
 */
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "ui/Utf8Display.h"

namespace {

const std::string R = "\xEF\xBF\xBD";

TEST(Utf8DisplayTest, ValidTextIsUnchanged) {
    // The last entry, U+FFFF, is a noncharacter but well-formed UTF-8, so it must survive.
    for (const std::string text : {"", "abc", "株式会社", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"})
        EXPECT_EQ(DisplayableUtf8(text), text);
}

TEST(Utf8DisplayTest, EachBadByteBecomesAReplacementCharacter) {
    struct Case {
        std::string Bytes;
        std::string Shown;
    };
    // Literals are split after \xFF and \x81 because the hex escape would otherwise take the
    // following b or a as another digit.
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
        // Given the explicit length, a NUL left in the result fails validation; -1 would stop
        // there.
        EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
    }
}

} // namespace
