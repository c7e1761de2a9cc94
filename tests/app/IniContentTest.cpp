/*
 * Pins down how settings lines are parsed, looked up and written back, working on lists of lines
 * without touching a disk. The read tests parse a few lines and query them, passing a default that
 * differs from any stored value, so a missed lookup shows. The rewrite cases parse, set one value
 * and compare the complete output, which also shows how untouched lines are normalized.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "app/IniContent.h"

namespace {

IniContent Parse(const LineList &lines) {
    return IniContent::FromLines(lines);
}

// The last lookup asks for 銘柄, which is merely the start of the stored key, and gets the default
// 5: names must match in full.
TEST(IniContentReadTest, FindsKeysWhateverTheCaseOfAsciiLetters) {
    const IniContent content = Parse({"[sbi]", "銘柄no=7"});
    EXPECT_EQ(content.ReadInteger("SBI", "銘柄No", 4), 7);
    EXPECT_EQ(content.ReadInteger("SBI", "銘柄", 5), 5);
}

TEST(IniContentReadTest, FoldsNoOtherBytes) {
    // Fullwidth Ａ/ａ and Latin-1 letters differ only in bytes above 127.
    const IniContent content = Parse({"[S]", "ａ=1", "\xC3\xA9=2"});
    EXPECT_EQ(content.ReadInteger("S", "Ａ", 0), 0);
    EXPECT_EQ(content.ReadInteger("S", "\xC3\x89", 0), 0);
    // Shows that the entry itself can be read, so the zeros above come from the difference in
    // case.
    EXPECT_EQ(content.ReadInteger("S", "ａ", 0), 1);
}

// " a = b=c \t" gives the key "a" and the value "b=c"; the second equals sign belongs to the
// value.
TEST(IniContentReadTest, SplitsAtTheFirstEqualsAndTrimsBothSides) {
    const IniContent content = Parse({"[S]", " a = b=c \t"});
    EXPECT_EQ(content.ReadString("S", "a", "none"), "b=c");
}

// Blanks are trimmed around keys and values but not here, so "[ SBI ]" is found only with its
// blanks.
TEST(IniContentReadTest, KeepsBlanksInsideBracketsInTheSectionName) {
    const IniContent content = Parse({"[ SBI ]", "k=1"});
    EXPECT_EQ(content.ReadInteger("SBI", "k", 9), 9);
    EXPECT_EQ(content.ReadInteger(" SBI ", "k", 9), 1);
}

TEST(IniContentReadTest, TakesTheFirstOfDuplicateSectionsAndKeys) {
    const IniContent content = Parse({"[S]", "k=1", "k=2", "[S]", "k=3", "j=4"});
    EXPECT_EQ(content.ReadInteger("S", "k", 0), 1);
    // The key exists only in the second section, which is never searched.
    EXPECT_EQ(content.ReadInteger("S", "j", 0), 0);
}

// Each lookup names something that appears in the lines, yet gets the default. "v" has no equals
// sign and is held under an empty key, which cannot be looked up either.
TEST(IniContentReadTest, NeverMatchesEmptyOrCommentNames) {
    const IniContent content = Parse({";c=1", "[]", "=2", "[;x]", "k=3", "[S]", ";k=4", "v"});
    EXPECT_EQ(content.ReadString("", "", "d"), "d");
    EXPECT_EQ(content.ReadString(";c", "", "d"), "d");
    EXPECT_EQ(content.ReadString(";x", "k", "d"), "d");
    EXPECT_EQ(content.ReadString("S", ";k", "d"), "d");
    EXPECT_EQ(content.ReadString("S", "", "d"), "d");
}

// Single and double quotes are both removed, and only in the returned value; the rewrite case
// QuotesStayInTheFile shows that they are written back.
TEST(IniContentReadTest, StripsEnclosingQuotesOnRead) {
    const IniContent content = Parse({"[S]", "a=\"8\"", "b='8'", "c=\"x y\""});
    EXPECT_EQ(content.ReadInteger("S", "a", 0), 8);
    EXPECT_EQ(content.ReadInteger("S", "b", 0), 8);
    EXPECT_EQ(content.ReadString("S", "c", ""), "x y");
}

struct RewriteCase {
    const char *Name;
    LineList Input;
    // The complete output after k=1 was set in [SBI], blank lines included.
    LineList Expected;
};

void PrintTo(const RewriteCase &c, std::ostream *os) {
    *os << c.Name;
}

class IniContentRewriteTest : public testing::TestWithParam<RewriteCase> {};

// The content is written back as it was read, after one value was set.
TEST_P(IniContentRewriteTest, WritesTheExpectedLines) {
    IniContent content = Parse(GetParam().Input);
    // Replaces the first k of the first [SBI], whatever its case, or else adds the key at that
    // section's end, or the section at the end of the content.
    content.SetValue("SBI", "k", "1");
    EXPECT_EQ(content.ToLines(), GetParam().Expected);
}

// Blank lines from the input are dropped and one is written between sections, so in
// AppendsToItsSection k=1 lands directly after a=1. Lines before the first section are lost unless
// a comment comes first; then the group is kept, with no blank line after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniContentRewriteTest,
    testing::ValuesIn(std::vector<RewriteCase>{
        {"Empty", {}, {"[SBI]", "k=1"}},
        {"ReplacesInPlaceKeepingSpelling", {"[sbi]", "K = 0", "j=2"}, {"[sbi]", "K=1", "j=2"}},
        {"AppendsToItsSection",
         {"[SBI]", "a=1", "", "[Other]", "b=2"},
         {"[SBI]", "a=1", "k=1", "", "[Other]", "b=2"}},
        {"AppendsToTheFirstOfDuplicates",
         {"[SBI]", "[SBI]", "k=5"},
         {"[SBI]", "k=1", "", "[SBI]", "k=5"}},
        {"AppendsAMissingSectionLast", {"[A]", "x=1"}, {"[A]", "x=1", "", "[SBI]", "k=1"}},
        {"DropsLinesBeforeTheFirstSection", {"junk", "x=1", "[SBI]"}, {"[SBI]", "k=1"}},
        {"LeadingCommentGroupKeepsItsLinesAndNoBlankLine",
         {"; top", "x = 1", "; second", "[SBI]"},
         {"; top", "x=1", "; second", "[SBI]", "k=1"}},
        {"CommentAloneThenNewSection", {";only"}, {";only", "[SBI]", "k=1"}},
        {"CommentsInSectionsStay",
         {"[SBI]", "a=1", "  ;note  ", "k=0", ";tail"},
         {"[SBI]", "a=1", ";note", "k=1", ";tail"}},
        {"LineWithoutEqualsIsAnEmptyKey", {"[SBI]", "loose text"}, {"[SBI]", "=loose text", "k=1"}},
        {"QuotesStayInTheFile", {"[SBI]", "q=\"8\""}, {"[SBI]", "q=\"8\"", "k=1"}},
        {"HeaderWithoutClosingBracketIsAnEntry", {"[SBI]", "[x"}, {"[SBI]", "=[x", "k=1"}},
        {"BlankLinesAndBlanksGo",
         {"", "\t[SBI]  ", "", "a   =  1  ", "", ""},
         {"[SBI]", "a=1", "k=1"}},
    }),
    ByCaseName);

// "loose" is written as "=loose", and parsing that must not add another equals sign, so repeated
// saves leave the line alone. The extra entry does not disturb v either.
TEST(IniContentRewriteTest, EmptyKeyEntryReadsBackTheSame) {
    const IniContent first = Parse({"[S]", "v=w"});
    const IniContent again = Parse(Parse({"[S]", "v=w", "loose"}).ToLines());
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(again.ToLines(), (LineList{"[S]", "v=w", "=loose"}));
    EXPECT_EQ(first.ReadString("S", "v", ""), again.ReadString("S", "v", ""));
}

} // namespace
