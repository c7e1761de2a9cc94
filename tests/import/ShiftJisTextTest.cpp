#include "import/ShiftJisText.h"

#include <random>
#include <string>

#include "files/LineFile.h"
#include "files/RowText.h"
#include "numbers/NumberText.h"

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

std::string JoinedLines(const LineList &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

TEST_P(DecodingChoice, TakesTheReadingThatLeavesFewerUndecodableBytes) {
    ShiftJisFields decoding(JoinedLines(GetParam().Lines));
    LineList decoded;
    for (const std::string &line : GetParam().Lines)
        decoded.emplace_back(decoding.Decoded(line));
    EXPECT_EQ(decoded, GetParam().Expected);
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
        DecodingCase{"EmptyLinesAmongConvertedOnes", {"", Sony, ""}, {"", SonyUtf8, ""}},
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

// The import splits a line and converts only the fields it takes, each on
// its own; over random lines of Shift_JIS, stray bytes, quotes, delimiters
// and blanks, that gives the fields of converting the line and splitting it
// then, commas stripped from a price after the conversion as before it.
TEST(ShiftJisFieldsTest, ConvertingFieldsGivesTheFieldsOfTheConvertedLine) {
    const std::string pieces[] = {Sony,   Kabu, "\x81\x40", "\x83", "\x8A", "\xFF", "\x80", "\xA0",
                                  "\xB1", ",",  ",",        "\"",   "\"\"", " ",    "1",    "a"};
    std::mt19937 random(20270104);
    for (int round = 0; round < 2000; ++round) {
        LineList lines{"h"};
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
            std::string line;
            for (int k = static_cast<int>(random() % 24); k > 0; --k)
                line += pieces[random() % std::size(pieces)];
            lines.push_back(line);
        }
        ShiftJisFields decoding(JoinedLines(lines));
        FieldList convertedFirst, splitFirst;
        for (const std::string &line : lines) {
            SplitRowText(decoding.Decoded(line), true, convertedFirst);
            SplitRowText(line, true, splitFirst);
            ASSERT_EQ(splitFirst.size(), convertedFirst.size()) << round;
            for (std::size_t i = 0; i < splitFirst.size(); ++i) {
                const std::string field(decoding.Decoded(splitFirst[i]));
                ASSERT_EQ(field, convertedFirst[i]) << round << ", field " << i;
                ASSERT_EQ(StripCommas(field), StripCommas(convertedFirst[i])) << round;
            }
        }
    }
}

} // namespace
