#include "files/LineData.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

struct LineCase {
    const char *Name;
    std::string Bytes;
    TextEncoding Encoding;
    LineList Lines;
};

void PrintTo(const LineCase &c, std::ostream *out) {
    *out << c.Name;
}

class SplitLineDataTest : public testing::TestWithParam<LineCase> {};

TEST_P(SplitLineDataTest, DecodesAndSplits) {
    const DecodedText decoded = SplitLineData(GetParam().Bytes);
    EXPECT_EQ(decoded.Encoding, GetParam().Encoding);
    EXPECT_EQ(decoded.Lines, GetParam().Lines);
}

using E = TextEncoding;
const std::string Utf8Mark = "\xEF\xBB\xBF";
const std::string LEMark = "\xFF\xFE";
const std::string BEMark = "\xFE\xFF";
// U+1F600 as the surrogate pair D83D DE00, in UTF-8.
const std::string Grin = "\xF0\x9F\x98\x80";
const std::string Replacement = "\xEF\xBF\xBD";

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, SplitLineDataTest,
    testing::ValuesIn(std::vector<LineCase>{
        {"NoByte", "", E::Utf8, {}},
        {"LineFeedAlone", "\n", E::Utf8, {""}},
        {"CarriageReturnAlone", "\r", E::Utf8, {""}},
        {"LastLineUnended", "a", E::Utf8, {"a"}},
        {"LastLineEnded", "a\n", E::Utf8, {"a"}},
        {"LineFeeds", "a\nb", E::Utf8, {"a", "b"}},
        {"CarriageReturnLineFeeds", "a\r\nb\r\n", E::Utf8, {"a", "b"}},
        {"CarriageReturns", "a\rb\r", E::Utf8, {"a", "b"}},
        {"LineFeedThenCarriageReturnIsTwoBreaks", "a\n\rb", E::Utf8, {"a", "", "b"}},
        {"CarriageReturnBeforeCarriageReturnLineFeed", "a\r\r\n", E::Utf8, {"a", ""}},
        {"TwoLineFeeds", "\n\n", E::Utf8, {"", ""}},
        {"TwoCarriageReturnLineFeeds", "\r\n\r\n", E::Utf8, {"", ""}},
        {"BreakInsideQuotes", "\"a\nb\"", E::Utf8, {"\"a", "b\""}},
        {"NulAndStrayByteKept",
         std::string("a\0b\n\xFF", 5),
         E::Utf8,
         {std::string("a\0b", 3), "\xFF"}},
    }),
    ByCaseName);

INSTANTIATE_TEST_SUITE_P(
    Marks, SplitLineDataTest,
    testing::ValuesIn(std::vector<LineCase>{
        {"Utf8MarkAlone", Utf8Mark, E::Utf8Bom, {}},
        {"Utf8MarkDropped", Utf8Mark + "a,b\r\n銘柄\r\n", E::Utf8Bom, {"a,b", "銘柄"}},
        // Only a mark at the very start counts.
        {"Utf8MarkLaterKept", "a" + Utf8Mark, E::Utf8, {"a" + Utf8Mark}},
        {"Utf16LEMarkAlone", LEMark, E::Utf16LE, {}},
        {"Utf16BEMarkAlone", BEMark, E::Utf16BE, {}},
        // 銘 is U+9298; a\r\n then the surrogate pair of U+1F600.
        {"Utf16LESurrogatePair",
         LEMark + Bytes({0x98, 0x92, 'a', 0, '\r', 0, '\n', 0, 0x3D, 0xD8, 0x00, 0xDE}),
         E::Utf16LE,
         {"銘a", Grin}},
        {"Utf16BESurrogatePair",
         BEMark + Bytes({0x92, 0x98, 0, 'a', 0, '\n', 0xD8, 0x3D, 0xDE, 0x00}),
         E::Utf16BE,
         {"銘a", Grin}},
        // An odd last byte is ignored.
        {"Utf16LEOddLastByte", LEMark + Bytes({'a', 0, 'b'}), E::Utf16LE, {"a"}},
        {"Utf16BEOddLastByte", BEMark + Bytes({0, 'a', 0}), E::Utf16BE, {"a"}},
        // Unpaired surrogates: a high one at the end, a high one before an
        // ordinary unit, a low one alone, and two highs before one low.
        {"HighSurrogateAtTheEnd",
         LEMark + Bytes({'a', 0, 0x3D, 0xD8}),
         E::Utf16LE,
         {"a" + Replacement}},
        {"HighSurrogateBeforeOrdinaryUnit",
         LEMark + Bytes({0x3D, 0xD8, 'b', 0}),
         E::Utf16LE,
         {Replacement + "b"}},
        {"LowSurrogateAlone",
         LEMark + Bytes({0x00, 0xDE, 'b', 0}),
         E::Utf16LE,
         {Replacement + "b"}},
        {"TwoHighSurrogatesBeforeALowOne",
         LEMark + Bytes({0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}),
         E::Utf16LE,
         {Replacement + Grin}},
        // Each unit width in UTF-8: U+007F, U+0080, U+07FF, U+0800, U+FFFF;
        // U+0000 stays a NUL byte.
        {"EveryUtf8Width",
         LEMark + Bytes({0x7F, 0, 0x80, 0, 0xFF, 0x07, 0x00, 0x08, 0xFF, 0xFF, 0, 0}),
         E::Utf16LE,
         {std::string("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\0", 12)}},
        // FF FE is tested before anything else, so FF FE FE FF is a UTF-16LE
        // text holding U+FFFE.
        {"Utf16LEMarkBeforeBEMark", LEMark + BEMark, E::Utf16LE, {"\xEF\xBF\xBE"}},
    }),
    ByCaseName);

} // namespace
