/*
 * Exercises a grid of texts addressed by column and row, with captions in row 0 and data rows
 * below. The first tests cover what changing the row count, copying, moving and renumbering do to
 * the visible cells. The later ones look at the store beneath: cells are read as views into it, so
 * they check how many bytes it holds, whether data pointers stay put while it grows, and whether a
 * cell's own text can be handed back to SetCell.
 */
#include "table/HoldingsTable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableRows.h"
#include "table/GridException.h"
#include "table/HeaderCaptions.h"
#include "table/RenumberRows.h"

namespace {

TEST(HoldingsTable, NewTableHasCaptionRowAndFourEmptyDataRows) {
    HoldingsTable grid;
    EXPECT_EQ(grid.RowCount(), 5);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < ColCount; ++col)
            EXPECT_EQ(grid.Cells(col, row), "");
}

TEST(HoldingsTable, SetHeaderCaptionsFillsColumnsOneToEightOnly) {
    HoldingsTable grid;
    grid.SetCell(0, 0, "corner");
    SetHeaderCaptions(grid);
    const char *expected[] = {"corner",      "銘柄No",   "銘柄",   "保有株数", "取得単価",
                              "予想1株配当", "予想配当", "利回り", "割合%"};
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(grid.Cells(col, 0), expected[col]);
    for (int row = 1; row < grid.RowCount(); ++row)
        EXPECT_EQ(grid.Cells(0, row), "");
}

TEST(HoldingsTable, ShrinkingDropsTexts) {
    HoldingsTable grid;
    grid.SetCell(2, 4, "gone");
    grid.SetRowCount(3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(2, 4), "");
}

// The throw must come before the table is touched, so the row count and a text in a data row are
// both checked afterwards.
TEST(HoldingsTable, RowCountZeroIsRefusedBeforeAnythingChanges) {
    HoldingsTable grid;
    grid.SetCell(2, 3, "kept");
    try {
        grid.SetRowCount(0);
        FAIL() << "expected EGridException";
    } catch (const EGridException &e) {
        EXPECT_STREQ(e.what(), "FixedRows can't be > RowCount");
    }
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(2, 3), "kept");
}

// CopyRow treats column 0 like the others, so row 3 ends up numbered 1 as well, until something
// renumbers the table.
TEST(HoldingsTable, CopyingARowCopiesTheNumberCellToo) {
    HoldingsTable grid;
    RenumberRows(grid);
    grid.SetCell(2, 1, "name");
    CopyRow(grid, 1, 3);
    EXPECT_EQ(grid.Cells(0, 3), "1");
    EXPECT_EQ(grid.Cells(2, 3), "name");
    grid.ClearRow(1);
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(grid.Cells(col, 1), "");
}

TEST(HoldingsTable, RenumberRowsWritesOneToLastAndLeavesCaptionRow) {
    HoldingsTable grid;
    grid.SetRowCount(12);
    RenumberRows(grid);
    EXPECT_EQ(grid.Cells(0, 0), "");
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(0, 11), "11");
    // With the caption row alone there is nothing to number, and the corner cell must stay empty.
    grid.SetRowCount(1);
    RenumberRows(grid);
    EXPECT_EQ(grid.Cells(0, 0), "");
}

// Numbers 1 2 3 4 become 3 1 2 4 after the first move, as rows 1 and 2 slide down. Moving row 1 to
// row 4 then slides the others up, giving 1 2 4 3.
TEST(HoldingsTable, MoveRowShiftsRowsBetween) {
    HoldingsTable grid;
    RenumberRows(grid);
    grid.MoveRow(3, 1);
    EXPECT_EQ(grid.Cells(0, 1), "3");
    EXPECT_EQ(grid.Cells(0, 2), "1");
    EXPECT_EQ(grid.Cells(0, 3), "2");
    grid.MoveRow(1, 4);
    EXPECT_EQ(grid.Cells(0, 4), "3");
    EXPECT_EQ(grid.Cells(0, 1), "1");
}

} // namespace

namespace {

TEST(HoldingsTableCells, CopyingACellsOwnTextSurvivesTheStoreGrowing) {
    HoldingsTable grid;
    grid.SetCell(2, 1, "見本 商事");
    // Each copy appends, so the store grows under the text being copied.
    for (int i = 0; i < 20000; ++i)
        grid.SetCell(2, 1 + (i + 1) % 4, grid.Cells(2, 1 + i % 4));
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(grid.Cells(2, row), "見本 商事");
    // Comparing the bare pointer with a string reads up to the terminating zero, so this also
    // checks that the stored text ends with one.
    EXPECT_EQ(grid.Cells(2, 1).data(), std::string("見本 商事"));
}

TEST(HoldingsTableCells, OverwrittenTextsAreReclaimedAndLiveOnesKept) {
    HoldingsTable grid;
    grid.SetRowCount(101);
    const std::string filler(1000, 'x');
    // The numbers differ in every round, since row stays below 1000. Each write therefore replaces
    // a text with a new one and leaves about 1 KB of garbage behind.
    for (int round = 0; round < 500; ++round)
        for (int row = 1; row <= 100; ++row)
            grid.SetCell(3, row, filler + std::to_string(round * 1000 + row));
    for (int row = 1; row <= 100; ++row)
        EXPECT_EQ(grid.Cells(3, row), filler + std::to_string(499 * 1000 + row));
    // 50 MB were written; what stays is bounded by the live texts and the
    // garbage allowed before a compaction.
    EXPECT_LT(grid.StoredTextBytes(), 40u << 20);
}

// Filling empty columns of a big table, as the first calculation after an
// import does, adds texts without moving those already held: the store is
// never copied whole, nor held twice, however much it grows.
TEST(HoldingsTableCells, TextsStayWhereTheyLieWhileTheStoreGrows) {
    HoldingsTable grid;
    grid.SetRowCount(200001);
    RenumberRows(grid);
    // These pointers go straight into the store. They are compared again after the growth, so a
    // text that was moved would show even if its characters were still right.
    const char *const first = grid.Cells(0, 1).data();
    const char *const last = grid.Cells(0, 200000).data();
    for (int col = 6; col < ColCount; ++col)
        for (int row = 1; row < grid.RowCount(); ++row)
            grid.SetCell(col, row, "12345678901234567890123456789012345678901234567890");
    // The limit is 31,457,280 bytes. Three columns of 200,000 texts take 51 bytes a text with the
    // terminator, 30.6 million together, and the row numbers add about 1.29 million.
    EXPECT_GT(grid.StoredTextBytes(), 30u << 20);
    EXPECT_EQ(grid.Cells(0, 1).data(), first);
    EXPECT_EQ(grid.Cells(0, 200000).data(), last);
    EXPECT_EQ(grid.Cells(0, 200000), "200000");
}

TEST(HoldingsTableCells, RowsCopiedByCopyRowStayIndependent) {
    HoldingsTable grid;
    SetRow(grid, 1, {"1", "a", "b"});
    CopyRow(grid, 1, 2);
    grid.SetCell(1, 1, "changed");
    EXPECT_EQ(grid.Rows(2), (TableRow{"1", "a", "b"}));
    EXPECT_EQ(grid.Rows(1), (TableRow{"1", "changed", "b"}));
}

TEST(HoldingsTableRows, PermuteDataRowsPutsEachRowWhereTheOrderSays) {
    HoldingsTable grid;
    grid.SetRowCount(7);
    grid.SetCell(1, 0, "caption");
    for (int row = 1; row < 7; ++row)
        grid.SetCell(1, row, "r" + std::to_string(row));
    // Entry i names the old row that ends in row i + 1: the leading 3 brings r3 to row 1. The
    // caption row is not part of the order, and the work space has two slots for each data row.
    std::vector<int> order{3, 1, 2, 6, 5, 4};
    std::vector<int> work(2 * order.size());
    grid.PermuteDataRows(IntSlots(order.data(), order.size()), IntSlots(work.data(), work.size()));
    const char *expected[] = {"caption", "r3", "r1", "r2", "r6", "r5", "r4"};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(grid.Cells(1, row), expected[row]) << "row " << row;
}

} // namespace

namespace {

TEST(HoldingsTableCells, AShorterTextIsWrittenOverTheOldOne) {
    HoldingsTable grid;
    grid.SetRowCount(1001);
    RenumberRows(grid);
    const std::size_t stored = grid.StoredTextBytes();
    RenumberRows(grid);
    grid.SetCell(2, 1, "abcdef");
    // The new text is a view into the very text being overwritten, so source and target overlap.
    grid.SetCell(2, 1, grid.Cells(2, 1).substr(2));
    EXPECT_EQ(grid.Cells(2, 1), "cdef");
    EXPECT_EQ(std::string(grid.Cells(2, 1).data()), "cdef");
    EXPECT_EQ(grid.Cells(0, 1000), "1000");
    // The second renumbering writes the same texts and "cdef" fits where "abcdef" lay, so only the
    // 6 characters and terminator of "abcdef" are added.
    EXPECT_EQ(grid.StoredTextBytes(), stored + 7);
}

} // namespace
