#include "files/PlainLine.h"

#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

// How the general walk splits the line at the start of text, up to its first
// CR or LF, on a copy of it.
struct GeneralSplit {
    std::size_t Length;
    InPlaceSplit Split;
    std::vector<std::string> Fields;
};

// The texts of the fields that the runs mark in line, as far as runs were given.
std::vector<std::string> FieldTexts(const std::string &line, const std::vector<FieldRun> &runs,
                                    std::size_t fields) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::min(fields, runs.size()); ++i)
        texts.push_back(line.substr(runs[i].Offset, runs[i].Size));
    return texts;
}

GeneralSplit SplitTheGeneralWay(const std::string &text, std::size_t runCount) {
    const std::size_t length = std::min(text.find_first_of("\r\n"), text.size());
    std::string line = text.substr(0, length);
    std::vector<FieldRun> runs(runCount);
    const InPlaceSplit split = SplitRowTextInPlace(line.data(), line.size(), runs);
    return {length, split, FieldTexts(line, runs, split.Fields)};
}

// Where the fast path takes the line, what it gives must be what the general
// walk gives, and the text must be as it was. Returns whether it took it.
bool TakenAlike(const std::string &text, std::size_t runCount = 9) {
    const std::string before = text;
    std::vector<FieldRun> runs(runCount);
    const std::optional<PlainLine> plain = SplitPlainLine(text.data(), text.size(), runs);
    EXPECT_EQ(text, before) << "the fast path changed " << testing::PrintToString(before);
    if (!plain)
        return false;
    const GeneralSplit general = SplitTheGeneralWay(text, runCount);
    EXPECT_EQ(plain->Length, general.Length) << testing::PrintToString(text);
    EXPECT_EQ(plain->Split.Fields, general.Split.Fields) << testing::PrintToString(text);
    EXPECT_EQ(plain->Split.IsJoinedText, general.Split.IsJoinedText)
        << testing::PrintToString(text);
    EXPECT_EQ(FieldTexts(text, runs, plain->Split.Fields), general.Fields)
        << testing::PrintToString(text);
    return true;
}

struct LineCase {
    const char *Name;
    std::string Text;
    bool Taken;
};

void PrintTo(const LineCase &c, std::ostream *out) {
    *out << c.Name;
}

class SplitPlainLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(SplitPlainLineTest, TakesLinesAsASaveWritesThemAndSplitsThemAlike) {
    EXPECT_EQ(TakenAlike(GetParam().Text), GetParam().Taken);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitPlainLineTest,
                         testing::ValuesIn(std::vector<LineCase>{
                             {"Empty", "", true},
                             {"LfAlone", "\nabc", true},
                             {"CrLfAlone", "\r\n", true},
                             {"CommaAlone", ",", true},
                             {"EmptyLastField", "a,\n", true},
                             {"SavedRow", "1,1234,\"見本 商事\",100,\"2,500\",60,,,\nnext", true},
                             {"CrLfBreak", "a,b\r\nc,d", true},
                             {"CrBreak", "a,b\rc", true},
                             {"LastLineWithoutBreak", "a,\"b c\"", true},
                             {"QuotedWithoutNeed", "\"ab\",c", true},
                             {"EmptyQuoted", "\"\",x", true},
                             {"NulInQuotes", std::string("\"a\0b\",c", 7), true},
                             {"TabInQuotes", "\"a\tb\"", true},
                             {"InvalidUtf8", "\xFF\xFE,\x80\xC0,\xE6", true},
                             {"FieldBytesBelowTheDelimiter", "割合%,(1)+2,#$&'*!", true},
                             {"LongFields",
                              std::string(100, 'x') + ",\"" + std::string(50, ' ') + "\"," +
                                  std::string(70, '\xE6'),
                              true},
                             {"TenFields", "1,2,3,4,5,6,7,8,9,10", true},
                             {"BlankBetween", "a b", false},
                             {"BlankAfterDelimiter", "a, b", false},
                             {"LeadingBlank", " a", false},
                             {"BlanksOnly", "  \n", false},
                             {"NulOutsideQuotes", std::string("a\0b", 3), false},
                             {"DoubledQuotes", "\"say \"\"hi\"\"\"", false},
                             {"UnclosedQuote", "\"ab,c", false},
                             {"QuoteClosedOnTheNextLine", "\"ab\ncd\"", false},
                             {"QuoteOpenAtTheBreak", "a,\"\r\n", false},
                             {"TextAfterClosingQuote", "\"ab\"cd", false},
                             {"QuoteInsideBareField", "ab\"c", false},
                             {"BlankAfterClosingQuote", "\"ab\" ,c", false},
                         }),
                         ByCaseName);

TEST(SplitPlainLineFields, CountsFieldsBeyondTheRunsGiven) {
    EXPECT_TRUE(TakenAlike("a,\"b c\",d,e", 2));
}

// Lines of the bytes that matter to splitting, line breaks, NULs, invalid
// UTF-8 and long runs of field bytes among them, in every order; and lines
// joined as a save joins them, then now and then spoilt by one such byte.
class PlainLineCases {
  public:
    std::string Next() { return round_++ % 2 ? Scrambled() : Joined(); }

  private:
    std::string Scrambled() {
        static const std::string pieces[] = {"a",    ",",  ",",
                                             "\"",   "\"", " ",
                                             "\t",   "\r", "\n",
                                             "\r\n", "%",  std::string(1, '\0'),
                                             "\xFF", "見", "0123456789abcdef"};
        std::string text;
        for (std::size_t n = random_() % 16; n > 0; --n)
            text += pieces[random_() % std::size(pieces)];
        return text;
    }
    std::string Joined() {
        static const std::string fields[] = {
            "",    "1",    "見本 商事",          "2,500", "say \"hi\"",        "\t",
            "x\"", "0.03", std::string(20, 'y'), "a\rb",  std::string(1, '\0')};
        std::vector<std::string> row(random_() % 12);
        for (std::string &field : row)
            field = fields[random_() % std::size(fields)];
        std::string text = JoinRowText(row) + (random_() % 2 ? "\n" : "");
        if (random_() % 3 == 0) {
            static const char spoilers[] = {' ', ',', '"', '\r', '\n', '\0'};
            text.insert(random_() % (text.size() + 1), 1, spoilers[random_() % sizeof spoilers]);
        }
        return text;
    }

    std::mt19937 random_{20270102};
    int round_ = 0;
};

TEST(SplitPlainLineFields, SplitsAsTheGeneralWalkWhereverItTakesALine) {
    PlainLineCases cases;
    int taken = 0;
    const int rounds = 300000;
    for (int round = 0; round < rounds; ++round) {
        const std::string text = cases.Next();
        taken += TakenAlike(text);
        if (testing::Test::HasFailure())
            return;
    }
    // The fast path takes most lines that a save writes, and declines many
    // of the others.
    EXPECT_GT(taken, rounds / 4);
    EXPECT_LT(taken, rounds * 3 / 4);
}

} // namespace
