/*
 * Checks the joining of fields into a row of text and the splitting of such a row, by named cases
 * and by random lines. Each split case runs through the copying split in normal and in strict mode
 * and through the in-place split, which must give the fields of normal mode. The random tests then
 * take the copying split, and the join of what it gives, as the measure for the in-place split.
 * Their seeds are fixed, so a failing line comes up again on the next run.
 */
#include "files/RowText.h"

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

struct JoinCase {
    const char *Name;
    FieldList Fields;
    // Needs an explicit length where it holds a NUL, as a string made from a bare literal would
    // end there.
    std::string Text;
};

// Lets a failure message show the case's name instead of its raw contents.
void PrintTo(const JoinCase &c, std::ostream *out) {
    *out << c.Name;
}

class JoinRowTextTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinRowTextTest, WritesFieldsByteForByte) {
    EXPECT_EQ(JoinRowText(GetParam().Fields), GetParam().Text);
}

// Quotes depend on content: a blank, a comma, a quote or a control byte below 32 brings them on,
// while byte 127, those above it and a percent sign stay bare. No field and one empty field both
// join to empty text, so joining cannot always be undone.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRowTextTest,
    testing::ValuesIn(std::vector<JoinCase>{
        {"NoField", {}, ""},
        {"OneEmptyField", {""}, ""},
        {"NineEmptyFields", {"", "", "", "", "", "", "", "", ""}, ",,,,,,,,"},
        {"HoldingRow",
         {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""},
         "1,1234,\"見本 商事\",100,\"2,500\",60,,,"},
        {"CaptionRow",
         {"", "銘柄No", "銘柄", "保有株数", "取得単価", "予想1株配当", "予想配当", "利回り",
          "割合%"},
         ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%"},
        {"QuotesDoubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"LoneQuote", {"\""}, "\"\"\"\""},
        {"TabAndBlanksAtTheEndsQuoted",
         {"a\tb", " lead", "trail "},
         "\"a\tb\",\" lead\",\"trail \""},
        {"NulQuoted", {std::string("a\0b", 3)}, std::string("\"a\0b\"", 5)},
        {"LineFeedQuoted", {"a\nb"}, "\"a\nb\""},
        {"OtherBytesBare", {"x\x7Fy", "1.5%", "-3", "\x80\xFF"}, "x\x7Fy,1.5%,-3,\x80\xFF"},
        {"QuoteInsideQuoted", {"ab\"c"}, "\"ab\"\"c\""},
    }),
    ByCaseName);

struct SplitCase {
    const char *Name;
    std::string Text;
    // Outside quotes a run of blanks also ends a field here, so "a b" gives two fields.
    FieldList Normal;
    // Blanks belong to the field here, so "a , b" keeps "a " and " b", and a quote that follows a
    // blank opens nothing.
    FieldList Strict;
};

void PrintTo(const SplitCase &c, std::ostream *out) {
    *out << c.Name;
}

class SplitRowTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRowTextTest, NormalMode) {
    // Starts with old entries, so a split that appended to the list instead of replacing it would
    // fail, even for empty text.
    FieldList fields{"left", "over"};
    SplitRowText(GetParam().Text, false, fields);
    EXPECT_EQ(fields, GetParam().Normal);
}

// Takes its own copy, because the split rewrites the bytes it is given.
FieldList SplitInPlace(std::string text) {
    // Each field after the first uses up at least one byte, so size + 1 runs are enough: "," is
    // one byte and two fields.
    std::vector<FieldRun> runs(text.size() + 1);
    runs.resize(SplitRowTextInPlace(text.data(), text.size(), runs).Fields);
    FieldList fields;
    // Offsets refer to the text as the split left it, with doubled quotes already reduced to one.
    for (const FieldRun &run : runs)
        fields.push_back(text.substr(run.Offset, run.Size));
    return fields;
}

TEST_P(SplitRowTextTest, InPlaceAsNormalMode) {
    EXPECT_EQ(SplitInPlace(GetParam().Text), GetParam().Normal);
}

TEST_P(SplitRowTextTest, StrictMode) {
    FieldList fields{"left", "over"};
    SplitRowText(GetParam().Text, true, fields);
    EXPECT_EQ(fields, GetParam().Strict);
}

// Empty text has no field, yet a lone quote or an empty pair of quotes makes one empty field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRowTextTest,
    testing::ValuesIn(std::vector<SplitCase>{
        // The documented examples.
        {"Empty", "", {}, {}},
        {"TwoFields", "a,b", {"a", "b"}, {"a", "b"}},
        {"EmptyFieldBetween", "a,,b", {"a", "", "b"}, {"a", "", "b"}},
        {"EmptyFieldFirst", ",a", {"", "a"}, {"", "a"}},
        {"EmptyFieldLast", "a,", {"a", ""}, {"a", ""}},
        {"CommaAlone", ",", {"", ""}, {"", ""}},
        {"BlanksAroundComma", "a , b", {"a", "b"}, {"a ", " b"}},
        {"BlankBetween", "a b", {"a", "b"}, {"a b"}},
        {"BlanksAroundQuoted", " \"a\" ,b", {"a", "b"}, {" \"a\" ", "b"}},
        {"CommaInQuotes", "\"x,y\",z", {"x,y", "z"}, {"x,y", "z"}},
        {"DoubledQuotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}, {"say \"hi\""}},
        {"TextAfterClosingQuote", "\"ab\"cd", {"ab", "cd"}, {"ab", "cd"}},
        {"UnclosedQuote", "\"ab,c", {"ab,c"}, {"ab,c"}},
        {"QuoteInsideBareField", "ab\"c", {"ab\"c"}, {"ab\"c"}},
        // Blanks only: nothing in normal mode, one field of them in strict.
        {"BlanksOnly", "  \t", {}, {"  \t"}},
        // Blanks are bytes 0 to 32, NUL included.
        {"NulIsABlank", std::string("a\0b", 3), {"a", "b"}, {std::string("a\0b", 3)}},
        // A doubled quote right at the end of an unclosed field.
        {"DoubledQuoteEndsUnclosedField", "\"ab\"\"", {"ab\""}, {"ab\""}},
        {"LoneQuote", "\"", {""}, {""}},
        {"EmptyQuoted", "\"\"", {""}, {""}},
        {"EmptyQuotedThenComma", "\"\",", {"", ""}, {"", ""}},
        // Only one delimiter is passed after a field.
        {"TwoCommasAfterField", "a,,", {"a", "", ""}, {"a", "", ""}},
        {"TwoCommasAfterQuoted", "\"a\",,b", {"a", "", "b"}, {"a", "", "b"}},
        {"BlankThenCommaLast", "a ,", {"a", ""}, {"a ", ""}},
        // Bytes 128 to 255 are ordinary bytes.
        {"BytesBeyondAscii", "見本 商事,\xFF", {"見本", "商事", "\xFF"}, {"見本 商事", "\xFF"}},
        {"HoldingRow",
         "1,1234,\"見本 商事\",100,\"2,500\",60,,,",
         {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""},
         {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""}},
    }),
    ByCaseName);

// Lines of the bytes that matter to splitting, in every order.
TEST(SplitRowTextInPlaceTest, CutsWhatTheCopyingSplitCuts) {
    // Commas and quotes stand twice to be drawn twice as often. With no terminator in the array,
    // its size is exactly the number of choices.
    static const char alphabet[] = {'a', 'b', ',', ',', '"', '"', ' ', '\t', '\0', '\xE6'};
    std::mt19937 random(20261215);
    for (int round = 0; round < 200000; ++round) {
        std::string text(random() % 12, ' ');
        for (char &c : text)
            c = alphabet[random() % sizeof alphabet];
        FieldList copied;
        SplitRowText(text, false, copied);
        ASSERT_EQ(SplitInPlace(text), copied) << testing::PrintToString(text);
    }
}

// Whether a line is its own fields joined again is what lets a load skip
// working out the save text; it must agree with joining them, for every line.
TEST(SplitRowTextInPlaceTest, TellsWhetherJoiningGivesTheTextBack) {
    // The bytes from \xEF to \xFE can form byte order marks, which is why the place in the file is
    // varied too.
    static const char alphabet[] = {'a',  ',',    ',',    ',',    '"',    '"',   ' ',
                                    '\0', '\xEF', '\xBB', '\xBF', '\xFF', '\xFE'};
    std::mt19937 random(20270101);
    int joined = 0;
    for (int round = 0; round < 300000; ++round) {
        std::string text(random() % 10, ' ');
        for (char &c : text)
            c = alphabet[random() % sizeof alphabet];
        // Join and split must be told the same place, or their answers could not be compared.
        const FieldPlace place = round % 2 ? FieldPlace::FileStart : FieldPlace::Elsewhere;
        FieldList fields;
        SplitRowText(text, false, fields);
        // For example, "a b" splits into two fields that join as "a,b", so false is expected;
        // "a,b" comes back unchanged.
        const bool expected = JoinRowText(fields, place) == text;
        // The split works on a copy, leaving the line intact for the failure message.
        std::string cut = text;
        std::vector<FieldRun> runs(text.size() + 1);
        ASSERT_EQ(SplitRowTextInPlace(cut.data(), cut.size(), runs, place).IsJoinedText, expected)
            << testing::PrintToString(text) << (round % 2 ? " at the file's start" : "");
        joined += expected;
    }
    // Both answers come up often enough to count.
    EXPECT_GT(joined, 10000);
}

TEST(SplitRowTextInPlaceTest, CountsFieldsBeyondTheRunsGiven) {
    std::string text = "a,\"b\"\"c\",d,e";
    std::array<FieldRun, 2> runs;
    // Counting goes on past the two runs, so a result above the number of runs tells a caller that
    // some fields were not recorded.
    EXPECT_EQ(SplitRowTextInPlace(text.data(), text.size(), runs).Fields, 4u);
    // The second run covers three bytes, as its doubled quote was reduced in place.
    EXPECT_EQ(text.substr(runs[1].Offset, runs[1].Size), "b\"c");
}

} // namespace
