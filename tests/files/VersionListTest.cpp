/*
 * Checks that a version list written out as text reads back with the same values, and that a text
 * edited, cut short or left by an earlier release still gives up its intact lines. Written feeds
 * both the round trip and Current, the well-formed text that two cases cut. The table of cases
 * then compares the sequence numbers, Next and the damage flag with what each text should give.
 */
#include "files/VersionList.h"

#include <gtest/gtest.h>

namespace {

// The second entry holds the edge values: the largest 64-bit device number, a size of 0, no
// fingerprint, and a name with spaces, which a reader splitting at every blank would cut short.
const std::vector<KeptVersion> Written = {
    {7, "20261215", 2049, 131075, 4096, TextFingerprintValue{0x0123456789abcdef, 42},
     "Dorvanta-20261215-204400-000007.csv"},
    {8, "20261216", 18446744073709551615u, 9, 0, std::nullopt, "Dorvanta 20261216 010203.csv"},
};

TEST(VersionListTest, ReadsBackWhatItWrote) {
    // 12 is neither one past the highest sequence, 8, nor the 1 that a list without a next line
    // reads as, so it must come from the text itself.
    const VersionList read = ParseVersionList(VersionListText({Written, 12, false}));
    EXPECT_FALSE(read.Damaged);
    EXPECT_EQ(read.Next, 12u);
    ASSERT_EQ(read.Versions.size(), Written.size());
    for (std::size_t i = 0; i < Written.size(); ++i) {
        EXPECT_EQ(read.Versions[i].Sequence, Written[i].Sequence);
        EXPECT_EQ(read.Versions[i].Day, Written[i].Day);
        EXPECT_EQ(read.Versions[i].Device, Written[i].Device);
        EXPECT_EQ(read.Versions[i].Inode, Written[i].Inode);
        EXPECT_EQ(read.Versions[i].Size, Written[i].Size);
        EXPECT_EQ(read.Versions[i].Fingerprint, Written[i].Fingerprint);
        EXPECT_EQ(read.Versions[i].Name, Written[i].Name);
    }
}

// A list as an earlier release wrote it, version lines alone.
const std::string Earlier = "7 20261215 2049 131075 4096 0123456789abcdef000000000000002a "
                            "Dorvanta-20261215-204400.csv\n"
                            "8 20261215 2049 131076 4096 - Dorvanta-20261215-204400-2.csv\n";
// Must stay below Written: objects at namespace scope in one file are initialised in the order
// they are defined.
const std::string Current = VersionListText({Written, 9, false});

struct ListCase {
    const char *Name;
    std::string Text;
    // Compared in order and in number, so a line read twice fails the case as a lost one does.
    std::vector<std::uint64_t> Sequences;
    // 1 where the text has no next line or an unusable one; otherwise the number as it stands,
    // even below the versions listed (3 beside 7 and 8).
    std::uint64_t Next;
    bool Damaged;
};

void PrintTo(const ListCase &c, std::ostream *out) {
    *out << c.Name;
}

class HandEditedList : public testing::TestWithParam<ListCase> {};

TEST_P(HandEditedList, ReadsWhatStandsAndTellsDamage) {
    const ListCase &c = GetParam();
    const VersionList read = ParseVersionList(c.Text);
    std::vector<std::uint64_t> sequences;
    for (const KeptVersion &version : read.Versions)
        sequences.push_back(version.Sequence);
    EXPECT_EQ(sequences, c.Sequences);
    EXPECT_EQ(read.Next, c.Next);
    EXPECT_EQ(read.Damaged, c.Damaged);
}

// Damage costs only the lines it touches. In the two sequence cases substr(1, n), with n the place
// of the first line break, takes the rest of line one and its break, so just the leading 7 is
// replaced and version 8 is still read. Without its end line a text in the current form counts as
// damaged though both versions are there, while the earlier form has no such line to miss.
INSTANTIATE_TEST_SUITE_P(
    Lists, HandEditedList,
    testing::Values(
        ListCase{"OfAnEarlierRelease", Earlier, {7, 8}, 1, false},
        ListCase{"EveryLineTwice", Earlier + Earlier, {7, 8}, 1, false},
        ListCase{
            "NextAboveTheVersions", "versions 2\nnext 50\n" + Earlier + "end\n", {7, 8}, 50, false},
        ListCase{
            "NextBelowTheVersions", "versions 2\nnext 3\n" + Earlier + "end\n", {7, 8}, 3, false},
        // A sign or a number beyond the range is no number, so never one
        // that wraps to 0.
        ListCase{"SequenceOfSixtyFourBits",
                 "18446744073709551615" + Earlier.substr(1, Earlier.find('\n')) +
                     Earlier.substr(Earlier.find('\n') + 1),
                 {8},
                 1,
                 true},
        ListCase{"SequenceMinusOne",
                 "-1" + Earlier.substr(1, Earlier.find('\n')) +
                     Earlier.substr(Earlier.find('\n') + 1),
                 {8},
                 1,
                 true},
        ListCase{"NextOfSixtyFourBits",
                 "versions 2\nnext 18446744073709551615\n" + Earlier + "end\n",
                 {7, 8},
                 1,
                 true},
        ListCase{"CutInALine", Current.substr(0, Current.size() - 40), {7}, 9, true},
        ListCase{"CutAtALineBreak", Current.substr(0, Current.rfind("end\n")), {7, 8}, 9, true},
        ListCase{"Empty", "", {}, 1, true},
        ListCase{"Garbage", "garbage\n\x01\xff\n" + Earlier, {7, 8}, 1, true},
        ListCase{"NameOutsideTheFolder",
                 "9 20261216 1 2 3 - ../escape.csv\n10 2026121 1 2 3 - short-day.csv\n" + Earlier,
                 {7, 8},
                 1,
                 true}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
