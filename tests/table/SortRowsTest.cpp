/*
 * Checks that sorting a table by a column gives descending numbers, keeps equal keys in their
 * order and moves whole rows. Fixed lists of keys show the order for texts, commas, infinities and
 * NaN; after them, random tables are sorted both by the real routine and by a plain merge sort
 * written out here, and compared row by row. The last test compares the combined sort and
 * renumbering with the two steps done one after the other. The merge sort matters because
 * comparisons with NaN are false, so the result then depends on which keys meet.
 */
#include "table/SortRows.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "numbers/NumberText.h"
#include "table/RenumberRows.h"

namespace {

// A table whose column 3 holds the keys and column 2 the original row number,
// so that the order after a sort shows where each row went.
HoldingsTable TableWithKeys(const std::vector<std::string> &keys) {
    HoldingsTable grid;
    grid.SetRowCount(static_cast<int>(keys.size()) + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys start at index 0 but data rows at 1, below the caption row.
        grid.SetCell(3, i + 1, keys[i]);
        grid.SetCell(2, i + 1, "row" + std::to_string(i + 1));
    }
    return grid;
}

// Starts at row 1, so the caption row is left out and the result lines up with the list of keys.
std::vector<std::string> Column(const HoldingsTable &grid, int col) {
    std::vector<std::string> texts;
    for (int row = 1; row < grid.RowCount(); ++row)
        texts.emplace_back(grid.Cells(col, row));
    return texts;
}

struct SortCase {
    std::string Name;
    std::vector<std::string> Keys;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument lookup and shows the case name in its messages in place of the
// raw bytes of the struct.
void PrintTo(const SortCase &c, std::ostream *out) {
    *out << c.Name;
}

class SortOrder : public testing::TestWithParam<SortCase> {};

TEST_P(SortOrder, RowsEndInTheMergeOrder) {
    HoldingsTable grid = TableWithKeys(GetParam().Keys);
    SortGridByColumn(grid, 3);
    EXPECT_EQ(Column(grid, 3), GetParam().Expected);
}

// Texts that are no number count as 0, so abc, the empty text and 0 tie and keep their order. A
// NaN is not smaller than anything, nor anything smaller than it, so it blocks keys behind it: in
// 1, nan, 2 the merge compares 1 only with nan and leaves all three in place. The last two cases
// form a chain: the result of the first is the input of the second, and sorting again still
// changes the order.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortOrder,
    testing::Values(
        SortCase{"Descending", {"100", "2000", "50"}, {"2000", "100", "50"}},
        SortCase{"TextsAreZero",
                 {"abc", "5", "", "-1", "1,200", "0"},
                 {"1,200", "5", "abc", "", "0", "-1"}},
        SortCase{
            "Infinities", {"1e300", "-inf", "inf", "-1e300"}, {"inf", "1e300", "-1e300", "-inf"}},
        SortCase{"ExtendedPrecisionTellsApartWhatDoublesCannot",
                 {"1e400", "1", "1e500", "1.0000000000000000001"},
                 {"1e500", "1e400", "1.0000000000000000001", "1"}},
        SortCase{"NanBetweenStays", {"1", "nan", "2"}, {"1", "nan", "2"}},
        SortCase{"NanAfterMerge", {"3", "nan", "5", "4"}, {"5", "4", "3", "nan"}},
        SortCase{
            "NanFirstSort", {"0", "nan", "1", "0", "0", "1"}, {"1", "0", "nan", "1", "0", "0"}},
        SortCase{
            "NanSecondSort", {"1", "0", "nan", "1", "0", "0"}, {"1", "1", "0", "nan", "0", "0"}}),
    ByCaseName);

// Prices and share counts typed or loaded with thousands separators sort by
// the number they show; every comma goes, wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    ThousandsSeparators, SortOrder,
    testing::Values(
        SortCase{
            "Prices", {"180.2", "7,850", "12,000", "999"}, {"12,000", "7,850", "999", "180.2"}},
        SortCase{"Millions",
                 {"1,234,567", "1234568", "1,234,566.5"},
                 {"1234568", "1,234,567", "1,234,566.5"}},
        SortCase{"Negatives", {"-1,200", "-5", "0"}, {"0", "-5", "-1,200"}},
        SortCase{"CommasAnywhere", {"1,2,3", "12,,4", ",100"}, {"12,,4", "1,2,3", ",100"}},
        SortCase{"CommaAloneIsZero", {",", "-1", "1"}, {"1", ",", "-1"}},
        SortCase{
            "EqualAfterDroppingKeepOrder", {"1000", "1,000", "10,00"}, {"1000", "1,000", "10,00"}}),
    ByCaseName);

// The two fives come first as rows 2 and 5, then the two zeros as rows 1 and 3, each pair in its
// old order.
TEST(SortGridByColumn, EqualKeysKeepTheirOrder) {
    HoldingsTable grid = TableWithKeys({"0", "5", "0", "-1", "5"});
    SortGridByColumn(grid, 3);
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"row2", "row5", "row1", "row3", "row4"}));
}

TEST(SortGridByColumn, WholeRowsMoveWithTheirKeys) {
    HoldingsTable grid = TableWithKeys({"1", "3", "2"});
    RenumberRows(grid);
    grid.SetCell(8, 2, "share of 3");
    SortGridByColumn(grid, 3);
    // SortGridByColumn does not renumber, so the old numbers travel with their rows and show where
    // each came from.
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(grid.Cells(8, 1), "share of 3");
}

TEST(SortGridByColumn, NumberColumnReversesANumberedTable) {
    HoldingsTable grid = TableWithKeys({"a", "b", "c", "d"});
    RenumberRows(grid);
    // The numbers 1 to 4 are keys like any others, and descending order turns them round.
    SortGridByColumn(grid, 0);
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"row4", "row3", "row2", "row1"}));
}

TEST(SortGridByColumn, TableWithoutDataRowsIsLeftAlone) {
    HoldingsTable grid;
    grid.SetRowCount(1);
    grid.SetCell(1, 0, "caption");
    SortGridByColumn(grid, 1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(1, 0), "caption");
}

// The sort as the user is told it works: a list of key texts with row
// copies, a top-down merge sort that reads both keys anew at every comparison,
// without their thousands separators, and takes the right entry only when the
// left key is strictly smaller.
struct LiteralEntry {
    // Kept as text, since it is parsed again at each comparison.
    std::string Key;
    TableRow Row;
};

// Sorts the n entries starting at s, in place. Each half is sorted first, then both are merged
// into a separate list.
void LiteralMergeSort(std::vector<LiteralEntry> &list, int s, int n) {
    if (n <= 1)
        return;
    // For an odd n the left half is the shorter one: 3 splits into 1 and 2. With NaN among the
    // keys another split could give another order.
    const int h = n / 2;
    LiteralMergeSort(list, s, h);
    LiteralMergeSort(list, s + h, n - h);
    std::vector<LiteralEntry> merged;
    int i = 0;
    int j = 0;
    while (i < h && j < n - h) {
        // Strictly smaller, so that on a tie, or with a NaN on either side, the left entry goes
        // first. This is what keeps equal keys in their order.
        if (ParseNumberOr(StripCommas(list[s + i].Key), 0) <
            ParseNumberOr(StripCommas(list[s + h + j].Key), 0))
            merged.push_back(list[s + h + j++]);
        else
            merged.push_back(list[s + i++]);
    }
    // One half is used up by now, so at most one of these two loops adds anything, and their order
    // does not matter.
    while (j < n - h)
        merged.push_back(list[s + h + j++]);
    while (i < h)
        merged.push_back(list[s + i++]);
    // Written back only once the merge is done, as it reads its entries from these same places.
    for (int k = 0; k < n; ++k)
        list[s + k] = merged[k];
}

// Keys with a NaN and keys without one take different ways through the sort;
// both must end in the literal order, ties between 0 and -0 included.
void ExpectLiteralOrderOnRandomKeys(const std::vector<std::string> &pool, int maxRows,
                                    int rounds = 300) {
    // The seed is fixed, so a failing round comes back with the same keys on the next run.
    std::mt19937 random(2026);
    for (int round = 0; round < rounds; ++round) {
        const int rows = std::uniform_int_distribution<int>(0, maxRows)(random);
        std::vector<std::string> keys;
        for (int i = 0; i < rows; ++i)
            keys.push_back(
                pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)]);
        HoldingsTable grid = TableWithKeys(keys);
        std::vector<LiteralEntry> list;
        // The rows are taken before the grid is sorted, so both sorts start from the same order.
        for (int row = 1; row < grid.RowCount(); ++row)
            list.push_back({std::string(grid.Cells(3, row)), grid.Rows(row)});
        LiteralMergeSort(list, 0, rows);
        SortGridByColumn(grid, 3);
        for (int i = 0; i < rows; ++i)
            ASSERT_EQ(grid.Rows(i + 1), list[i].Row) << "round " << round << ", row " << i + 1;
    }
}

TEST(SortGridByColumn, MatchesTheLiteralMergeSortOnRandomKeys) {
    ExpectLiteralOrderOnRandomKeys({"nan", "inf", "-inf", "0", "-0", "1", "2", "1e400", "-1", "abc",
                                    "", "1,0", "5", "0.5", "-nan", "1,000", ",", "-1,5", "1,e3"},
                                   12);
}

TEST(SortGridByColumn, MatchesTheLiteralMergeSortOnKeysWithoutNaN) {
    // Besides ties such as 0, -0, abc and the empty text, the pool has values far outside the
    // range of double and neighbours that differ only in the last digits, in both signs. With up
    // to 200 rows drawn from 25 texts, repeated keys are common.
    ExpectLiteralOrderOnRandomKeys({"inf",
                                    "-inf",
                                    "0",
                                    "-0",
                                    "1",
                                    "2",
                                    "1e400",
                                    "-1",
                                    "abc",
                                    "",
                                    "1,0",
                                    "5",
                                    "0.5",
                                    "1,000",
                                    "-1,5",
                                    "1e-4950",
                                    "-1e-4950",
                                    "2e-4950",
                                    "-1e400",
                                    "-0.5",
                                    "1e4000",
                                    "1.0000000000000000001",
                                    "1.0000000000000000002",
                                    "-1.0000000000000000001",
                                    "-1.0000000000000000002"},
                                   200);
}

// A calculated column: few distinct figures among thousands of rows, with
// thousands separators.
TEST(SortGridByColumn, MatchesTheLiteralMergeSortOnAColumnOfFigures) {
    // Thousands of rows share 13 texts, so long runs of equal keys occur. Some are equal only as
    // numbers, such as 1,200 and 1200, and must still keep their order.
    ExpectLiteralOrderOnRandomKeys({"1,200", "300", "0", "-0", "", "45,000.5", "1200", "-1,200",
                                    "12,345,678", "0.5", "inf", "-inf", "7"},
                                   3000, 60);
}

// Tables numbered as the program keeps them and tables whose number cells
// hold anything, sorted by every column, the number column included.
TEST(SortGridByColumnAndRenumber, EndsAsSortingAndThenRenumbering) {
    // nan stands first so that a draw starting at index 1 leaves it out.
    const std::vector<std::string> keys{"nan", "1,200", "300", "0", "-0", "", "inf", "-1", "abc"};
    std::mt19937 random(2027);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        // Every tenth round may reach 3000 rows; the others stay at 30 or fewer, and a table
        // without data rows can occur too.
        const int dataRows = pick(0, round % 10 == 0 ? 3000 : 30);
        HoldingsTable grid;
        grid.SetRowCount(dataRows + 1);
        const bool numbered = pick(0, 1) == 1;
        const bool withNaN = pick(0, 1) == 1;
        for (int row = 1; row <= dataRows; ++row) {
            // Number cells are either the true row numbers or arbitrary texts from the pool, but
            // not nan, even in rounds that allow it in the other columns.
            grid.SetCell(0, row, numbered ? std::to_string(row) : keys[pick(1, keys.size() - 1)]);
            for (int col = 1; col < ColCount; ++col)
                grid.SetCell(col, row, keys[pick(withNaN ? 0 : 1, keys.size() - 1)]);
        }
        const int c = pick(0, ColCount - 1);
        // Copied before either sort runs. When c is 0 the number cells are the sort keys, so they
        // must have been read before the new numbers replace them.
        HoldingsTable expected = grid;
        SortGridByColumn(expected, c);
        RenumberRows(expected);
        SortGridByColumnAndRenumber(grid, c);
        ASSERT_EQ(grid.RowCount(), expected.RowCount());
        // Starts at row 0, so a caption row changed by the sort or the renumbering would fail as
        // well.
        for (int row = 0; row < grid.RowCount(); ++row)
            ASSERT_EQ(grid.Rows(row), expected.Rows(row)) << "round " << round << ", row " << row;
    }
}

} // namespace
