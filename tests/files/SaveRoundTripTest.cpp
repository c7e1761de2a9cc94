#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveRoundTrip.h"
#include "TempDir.h"

namespace {

struct RoundTripCase {
    std::string Name;
    std::string File;
};

// A failure names the case, not its bytes.
void PrintTo(const RoundTripCase &value, std::ostream *out) {
    *out << value.Name;
}

class SaveRoundTripTest : public testing::TestWithParam<RoundTripCase> {
  protected:
    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
};

TEST_P(SaveRoundTripTest, LoadedFileSavesAndLoadsBackAlike) {
    WriteBytes(path, GetParam().File);
    EXPECT_EQ(SaveRoundTripFault(path), "");
}

// "x,y\n" in UTF-16 little-endian after its mark, and the same after a second
// mark, which becomes a UTF-8 mark at the start of the corner cell.
const std::string Utf16Text("\xFF\xFEx\0,\0y\0\n\0", 10);
const std::string Utf16TextAfterMark("\xFF\xFE\xFF\xFEx\0,\0y\0\n\0", 12);

INSTANTIATE_TEST_SUITE_P(
    Files, SaveRoundTripTest,
    testing::ValuesIn(std::vector<RoundTripCase>{
        {"SavedNewTable", ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
                          ",,,,,,,,\n,,,,,,,,\n"},
        {"QuotedAndBareFields", "1,1234,\"見本 商事\",100,\"2,500\",60,,,\n"},
        {"BlankThenUtf16LittleEndianMark", " \xFF\xFEx,y\n1,2\n"},
        {"BlankThenUtf16BigEndianMark", "\t\xFE\xFF,x\n"},
        {"BlankThenUtf8Mark", "  \xEF\xBB\xBFname\n"},
        {"QuotedUtf8Mark", "\"\xEF\xBB\xBF\",x\n"},
        {"Utf8MarkThenBlankThenMark", "\xEF\xBB\xBF \xEF\xBB\xBF\n"},
        {"Utf16Text", Utf16Text},
        {"Utf16TextWhoseCornerStartsWithAMark", Utf16TextAfterMark},
        {"UnclosedQuote", "\"abc,def\n"},
        {"TextAfterAClosingQuote", "\"ab\"cd,e\"\"f\n"},
        {"MoreThanNineFields", "0,1,2,3,4,5,6,7,8,9,10\n"},
        {"NulBytes", std::string("\"a\0b\",\0\n\0", 9)},
        {"CarriageReturnsAndNoLastBreak", "a\r\nb\rc\n\rd"},
        {"SingleLineBreak", "\n"},
        {"BlanksOnly", " \t \n  "},
    }),
    [](const testing::TestParamInfo<RoundTripCase> &info) { return info.param.Name; });

// Random files from the bytes that mean something to loading and saving,
// marks and blanks in front of a mark among them.
TEST(SaveRoundTripRandomTest, LoadedFileSavesAndLoadsBackAlike) {
    static const std::vector<std::string> pieces{
        ",",        ",",        "\"",       "\"\"",         " ",
        "\t",       "\r",       "\n",       "\n",           std::string(1, '\0'),
        "a",        "見本",     "\xFF",     "\xFE",         "\xEF",
        "\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", "\x80"};
    TempDir dir;
    const std::string path = dir.File("Dorvanta.csv");
    std::mt19937 random(1621);
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        for (std::size_t count = random() % 24; count > 0; --count)
            bytes += pieces[random() % pieces.size()];
        WriteBytes(path, bytes);
        ASSERT_EQ(SaveRoundTripFault(path), "") << testing::PrintToString(bytes);
    }
}

} // namespace
