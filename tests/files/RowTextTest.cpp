#include "files/RowText.h"

#include <array>
#include <random>

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    FieldList Fields;
    std::string Text;
};

class JoinRowTextTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinRowTextTest, WritesFieldsByteForByte) {
    EXPECT_EQ(JoinRowText(GetParam().Fields), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinRowTextTest,
                         testing::ValuesIn(std::vector<JoinCase>{
                             {{}, ""},
                             {{""}, ""},
                             {{"", "", "", "", "", "", "", "", ""}, ",,,,,,,,"},
                             {{"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""},
                              "1,1234,\"見本 商事\",100,\"2,500\",60,,,"},
                             {{"", "銘柄No", "銘柄", "保有株数", "取得単価", "予想1株配当",
                               "予想配当", "利回り", "割合%"},
                              ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%"},
                             {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
                             {{"\""}, "\"\"\"\""},
                             {{"a\tb", " lead", "trail "}, "\"a\tb\",\" lead\",\"trail \""},
                             {{std::string("a\0b", 3)}, std::string("\"a\0b\"", 5)},
                             {{"a\nb"}, "\"a\nb\""},
                             {{"x\x7Fy", "1.5%", "-3", "\x80\xFF"}, "x\x7Fy,1.5%,-3,\x80\xFF"},
                             {{"ab\"c"}, "\"ab\"\"c\""},
                         }));

struct SplitCase {
    std::string Text;
    FieldList Normal;
    FieldList Strict;
};

class SplitRowTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRowTextTest, NormalMode) {
    FieldList fields{"left", "over"};
    SplitRowText(GetParam().Text, false, fields);
    EXPECT_EQ(fields, GetParam().Normal);
}

FieldList SplitInPlace(std::string text) {
    std::vector<FieldRun> runs(text.size() + 1);
    runs.resize(SplitRowTextInPlace(text.data(), text.size(), runs));
    FieldList fields;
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

INSTANTIATE_TEST_SUITE_P(Cases, SplitRowTextTest,
                         testing::ValuesIn(std::vector<SplitCase>{
                             // The documented examples.
                             {"", {}, {}},
                             {"a,b", {"a", "b"}, {"a", "b"}},
                             {"a,,b", {"a", "", "b"}, {"a", "", "b"}},
                             {",a", {"", "a"}, {"", "a"}},
                             {"a,", {"a", ""}, {"a", ""}},
                             {",", {"", ""}, {"", ""}},
                             {"a , b", {"a", "b"}, {"a ", " b"}},
                             {"a b", {"a", "b"}, {"a b"}},
                             {" \"a\" ,b", {"a", "b"}, {" \"a\" ", "b"}},
                             {"\"x,y\",z", {"x,y", "z"}, {"x,y", "z"}},
                             {"\"say \"\"hi\"\"\"", {"say \"hi\""}, {"say \"hi\""}},
                             {"\"ab\"cd", {"ab", "cd"}, {"ab", "cd"}},
                             {"\"ab,c", {"ab,c"}, {"ab,c"}},
                             {"ab\"c", {"ab\"c"}, {"ab\"c"}},
                             // Blanks only: nothing in normal mode, one field of them in strict.
                             {"  \t", {}, {"  \t"}},
                             // Blanks are bytes 0 to 32, NUL included.
                             {std::string("a\0b", 3), {"a", "b"}, {std::string("a\0b", 3)}},
                             // A doubled quote right at the end of an unclosed field.
                             {"\"ab\"\"", {"ab\""}, {"ab\""}},
                             {"\"", {""}, {""}},
                             {"\"\"", {""}, {""}},
                             {"\"\",", {"", ""}, {"", ""}},
                             // Only one delimiter is passed after a field.
                             {"a,,", {"a", "", ""}, {"a", "", ""}},
                             {"\"a\",,b", {"a", "", "b"}, {"a", "", "b"}},
                             {"a ,", {"a", ""}, {"a ", ""}},
                             // Bytes 128 to 255 are ordinary bytes.
                             {"見本 商事,\xFF", {"見本", "商事", "\xFF"}, {"見本 商事", "\xFF"}},
                             {"1,1234,\"見本 商事\",100,\"2,500\",60,,,",
                              {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""},
                              {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""}},
                         }));

// Lines of the bytes that matter to splitting, in every order.
TEST(SplitRowTextInPlaceTest, CutsWhatTheCopyingSplitCuts) {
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

TEST(SplitRowTextInPlaceTest, CountsFieldsBeyondTheRunsGiven) {
    std::string text = "a,\"b\"\"c\",d,e";
    std::array<FieldRun, 2> runs;
    EXPECT_EQ(SplitRowTextInPlace(text.data(), text.size(), runs), 4u);
    EXPECT_EQ(text.substr(runs[1].Offset, runs[1].Size), "b\"c");
}

} // namespace
