#include "import/ShiftJisText.h"

#include <string>

#include "files/LineFile.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

// ソ is 83 5C in Shift_JIS, 株 8A 94, the full-width space 81 40.
const std::string Sony = "\x83\x5C\x83\x6A\x81\x5B";
const std::string SonyUtf8 = "ソニー";
const std::string Kabu = "\x8A\x94";
const std::string KabuUtf8 = "株";
const std::string Replacement = "\xEF\xBF\xBD";

struct DecodingCase {
    std::string Name;
    LineList Lines;
    LineList Expected;
};

void PrintTo(const DecodingCase &c, std::ostream *out) {
    *out << c.Name;
}

class DecodingChoice : public testing::TestWithParam<DecodingCase> {};

TEST_P(DecodingChoice, TakesTheReadingThatLeavesFewerUndecodableBytes) {
    LineViews lines(GetParam().Lines.begin(), GetParam().Lines.end());
    LargeBytes storage;
    ConvertShiftJisLines(lines, storage);
    EXPECT_EQ(LineList(lines.begin(), lines.end()), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodingChoice,
    testing::Values(
        DecodingCase{"AsciiStaysAsItIs", {"code,name", "1301,Acme"}, {"code,name", "1301,Acme"}},
        DecodingCase{"ValidUtf8IsNeverConverted",
                     {"銘柄", SonyUtf8 + "," + KabuUtf8},
                     {"銘柄", SonyUtf8 + "," + KabuUtf8}},
        DecodingCase{"ShiftJisIsConverted",
                     {"h", "6758," + Sony + "\x81\x40" + Kabu},
                     {"h", "6758," + SonyUtf8 + "　" + KabuUtf8}},
        // The broker's file as found: one byte that CP932 does not know.
        DecodingCase{"StrayByteBecomesAReplacementCharacter",
                     {"h", Sony + "\xFF" + Kabu},
                     {"h", SonyUtf8 + Replacement + KabuUtf8}},
        DecodingCase{"StrayBytesOnOtherLinesStillConvertTheWholeFile",
                     {"\x80", Sony, "\xA0\xFD", Kabu + Kabu + Kabu + Kabu},
                     {Replacement, SonyUtf8, Replacement + Replacement,
                      KabuUtf8 + KabuUtf8 + KabuUtf8 + KabuUtf8}},
        DecodingCase{"LeadByteCutOffByTheLineEnd",
                     {Sony + "\x83", Kabu},
                     {SonyUtf8 + Replacement, KabuUtf8}},
        DecodingCase{"UnassignedPairLosesOnlyItsLeadByte",
                     {"\x85\x40" + Sony},
                     {Replacement + "@" + SonyUtf8}},
        // Neither reading decodes these three bytes: a tie keeps the bytes.
        DecodingCase{"TieKeepsTheBytes", {"h", "\xFF\xFE\x80"}, {"h", "\xFF\xFE\x80"}},
        // UTF-8 with one stray byte: as CP932 every Ā (C4 80) would lose a
        // byte as well.
        DecodingCase{
            "MostlyUtf8StaysAsItIs", {"h", "\xC4\x80\xC4\x80\xFF"}, {"h", "\xC4\x80\xC4\x80\xFF"}}),
    ByCaseName);

} // namespace
