/*
 * Compares the exact bytes EncodeLines gives for UTF-8 and UTF-16, including the leading mark, the
 * line ends and the handling of malformed input.
 */
#include <gtest/gtest.h>

#include "app/LineEncoder.h"

namespace {

using namespace std::string_literals;

TEST(EncodeLinesTest, Utf8EndsEveryLineWithLf) {
    EXPECT_EQ(EncodeLines(TextEncoding::Utf8, {"[SBI]", "", "銘柄=5"}), "[SBI]\n\n銘柄=5\n");
    EXPECT_EQ(EncodeLines(TextEncoding::Utf8, {}), "");
}

TEST(EncodeLinesTest, Utf8WithMarkPutsTheMarkFirst) {
    // The expected literal is split after the mark because a hexadecimal escape takes in every
    // following hex digit, and a is one.
    EXPECT_EQ(EncodeLines(TextEncoding::Utf8Bom, {"a"}), "\xEF\xBB\xBF"
                                                         "a\n");
}

TEST(EncodeLinesTest, Utf16InBothByteOrders) {
    // 銘 is U+9298; 𠀋 is U+2000B, a surrogate pair D840 DC0B.
    const LineList lines = {"a銘", "𠀋"};
    EXPECT_EQ(EncodeLines(TextEncoding::Utf16LE, lines), "\xFF\xFE"
                                                         "a\0\x98\x92\n\0\x40\xD8\x0B\xDC\n\0"s);
    EXPECT_EQ(EncodeLines(TextEncoding::Utf16BE, lines),
              "\xFE\xFF\0a\x92\x98\0\n\xD8\x40\xDC\x0B\0\n"s);
}

TEST(EncodeLinesTest, Utf16ReplacesMalformedBytesOneByOne) {
    // A stray continuation byte, an overlong slash, and a cut sequence.
    EXPECT_EQ(EncodeLines(TextEncoding::Utf16BE, {"\x80"
                                                  "\xC0\xAF"
                                                  "\xE9\x8A"}),
              "\xFE\xFF\xFF\xFD\xFF\xFD\xFF\xFD\xFF\xFD\xFF\xFD\0\n"s);
}

TEST(EncodeLinesTest, Utf16KeepsALoneSurrogateAndNulBytes) {
    // ED A0 80 carries the bits of D800, which comes out as the bytes 00 D8 instead of a
    // replacement; the NUL becomes 00 00 and doesn't end the line.
    EXPECT_EQ(EncodeLines(TextEncoding::Utf16LE, {"\xED\xA0\x80"s + "\0"s}),
              "\xFF\xFE\x00\xD8\0\0\n\0"s);
}

} // namespace
