/*
 * Compares the row insertion and deletion routines with slow versions built from single row
 * copies, on random and on hand-picked selections. Both sides start from copies of one labelled
 * table, run the same operation, and are turned into text by Dump, so a difference in the row
 * count or in any cell fails the test. Adding works from the current row, whichever end of the
 * selection it is, while deleting works from the top row.
 */
#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TableRows.h"
#include "table/HeaderCaptions.h"
#include "table/RenumberRows.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"

namespace {

// The row operations done the slow way, one row copy at a time, exactly as
// the buttons are described to the user. The real routines move each row
// once and must end in the same table. r is the current row, which the grid
// makes row 1 when the table gains its first data row.
void SlowInsertGridRow(HoldingsTable &grid, int r) {
    // The table grows first, so that there is a last row to copy into and, when it held only the
    // caption row, a row 1 for r to be raised to.
    grid.SetRowCount(grid.RowCount() + 1);
    r = std::max(r, FixedRows);
    // Runs from the bottom up, so each row is copied down before the row above overwrites it.
    for (int k = grid.RowCount() - 1; k >= r + 1; --k)
        CopyRow(grid, k - 1, k);
    grid.ClearRow(r);
}

void SlowDeleteGridRow(HoldingsTable &grid, int r) {
    // Runs from the top down, the reverse of inserting, because here each row is overwritten by
    // the one below it.
    for (int k = r; k <= grid.RowCount() - 2; ++k)
        CopyRow(grid, k + 1, k);
    grid.ClearRow(grid.RowCount() - 1);
    // The last data row is emptied but not removed: with 3 rows the table shrinks to 2, with 2
    // rows it stays at 2.
    if (grid.RowCount() - 1 > FixedRows)
        grid.SetRowCount(grid.RowCount() - 1);
}

// Inserting n times at the same row pushes the earlier blanks down, so they end up as one block
// starting at r.
void SlowAdd(HoldingsTable &grid, int r, int n) {
    for (int i = 0; i < n; ++i)
        SlowInsertGridRow(grid, r);
    RenumberRows(grid);
}

void SlowDelete(HoldingsTable &grid, int top, int n) {
    // Without this return, a table of the caption row alone would have its captions wiped, as the
    // row cleared by SlowDeleteGridRow would be row 0.
    if (grid.RowCount() <= FixedRows)
        return;
    // The same row is deleted each time, since the next selected row has moved up into its place.
    for (int i = 0; i < n; ++i)
        SlowDeleteGridRow(grid, top);
    RenumberRows(grid);
}

HoldingsTable LabelledTable(int dataRows) {
    HoldingsTable grid;
    grid.SetRowCount(dataRows + 1);
    SetHeaderCaptions(grid);
    for (int row = 1; row <= dataRows; ++row) {
        // Labels such as n3 differ from the plain 3 that renumbering writes, so a routine that
        // renumbers when it should not, or fails to, shows up in the dump.
        grid.SetCell(0, row, "n" + std::to_string(row));
        grid.SetCell(2, row, "holding " + std::to_string(row));
    }
    return grid;
}

std::string Dump(const HoldingsTable &grid) {
    std::string out = "rows=" + std::to_string(grid.RowCount()) + "\n";
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < ColCount; ++col)
            out += std::string(grid.Cells(col, row)) + "|";
        out += "\n";
    }
    return out;
}

TEST(RowInsertionDeletion, MatchesRowByRowStepsOnRandomSelections) {
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const int dataRows = std::uniform_int_distribution<int>(0, 9)(random);
        HoldingsTable fast = LabelledTable(dataRows);
        // A selection from an anchor to the current row; the caption row
        // alone without data rows.
        int anchor = 0;
        int current = 0;
        if (dataRows > 0) {
            std::uniform_int_distribution<int> pick(1, dataRows);
            anchor = pick(random);
            current = pick(random);
        }
        const int top = std::min(anchor, current);
        // An anchor at 5 and a current row at 3 give top 3 and n 3, the same as the other way
        // round.
        const int n = std::max(anchor, current) - top + 1;
        HoldingsTable slow = fast;
        const bool add = round % 2 == 0;
        if (add) {
            // Takes the current row rather than top, so the direction of the selection decides
            // where the blank rows go.
            InsertRowsForSelection(fast, current, n);
            SlowAdd(slow, current, n);
        } else {
            DeleteSelectedRows(fast, top, n);
            SlowDelete(slow, top, n);
        }
        ASSERT_EQ(Dump(fast), Dump(slow)) << (add ? "add" : "delete") << " round " << round;
    }
}

// The single-row routines are compared without renumbering, so the blank row keeps an empty number
// cell and the others keep their labels. Without data rows the insertion gets row 0, and the
// deletion then takes the row 1 it made.
TEST(RowInsertionDeletion, SingleInsertAndDeleteMatchRowByRowSteps) {
    for (int dataRows = 0; dataRows < 5; ++dataRows)
        for (int current = 1; current <= std::max(dataRows, 1); ++current) {
            HoldingsTable fast = LabelledTable(dataRows);
            const int r = dataRows > 0 ? current : 0;
            HoldingsTable slow = fast;
            InsertGridRow(fast, r);
            SlowInsertGridRow(slow, r);
            ASSERT_EQ(Dump(fast), Dump(slow));
            DeleteGridRow(fast, current);
            SlowDeleteGridRow(slow, current);
            ASSERT_EQ(Dump(fast), Dump(slow));
        }
}

TEST(RowInsertionDeletion, AddWithDownwardSelectionInsertsAtTheCurrentLowerEnd) {
    HoldingsTable grid = LabelledTable(5);
    // Rows 2 to 4 are selected with the current row at the bottom, so the blanks become rows 4 to
    // 6 and the old row 4 lands on row 7.
    InsertRowsForSelection(grid, 4, 3);
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_EQ(grid.Cells(2, 2), "holding 2");
    EXPECT_EQ(grid.Cells(2, 3), "holding 3");
    for (int row = 4; row <= 6; ++row)
        EXPECT_EQ(grid.Cells(2, row), "");
    EXPECT_EQ(grid.Cells(2, 7), "holding 4");
    for (int row = 1; row < grid.RowCount(); ++row)
        EXPECT_EQ(grid.Cells(0, row), std::to_string(row));
}

TEST(RowInsertionDeletion, AddWithUpwardSelectionInsertsAtTheCurrentUpperEnd) {
    HoldingsTable grid = LabelledTable(5);
    // With the current row at the top of the same three rows, the blanks become rows 2 to 4 and
    // the old row 2 lands on row 5.
    InsertRowsForSelection(grid, 2, 3);
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(grid.Cells(2, row), "");
    EXPECT_EQ(grid.Cells(2, 5), "holding 2");
}

TEST(RowInsertionDeletion, AddOnCaptionRowAloneAddsOneNumberedBlankRow) {
    HoldingsTable grid = LabelledTable(0);
    InsertRowsForSelection(grid, 0, 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(1, 0), "銘柄No");
}

TEST(RowInsertionDeletion, DeletingEveryRowLeavesOneEmptyNumberedRow) {
    HoldingsTable grid = LabelledTable(4);
    DeleteSelectedRows(grid, 1, 4);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "1");
    for (int col = 1; col < ColCount; ++col)
        EXPECT_EQ(grid.Cells(col, 1), "");
}

TEST(RowInsertionDeletion, DeletingSelectedRangeRemovesExactlyThoseRows) {
    HoldingsTable grid = LabelledTable(6);
    DeleteSelectedRows(grid, 2, 3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(2, 1), "holding 1");
    EXPECT_EQ(grid.Cells(2, 2), "holding 5");

    // A selection reaching the last row has nothing below to move up, so the table just ends after
    // holding 3.
    HoldingsTable tail = LabelledTable(6);
    DeleteSelectedRows(tail, 4, 3);
    EXPECT_EQ(tail.RowCount(), 4);
    EXPECT_EQ(tail.Cells(2, 3), "holding 3");
}

TEST(RowInsertionDeletion, DeleteOnCaptionRowAloneChangesNothing) {
    HoldingsTable grid = LabelledTable(0);
    DeleteSelectedRows(grid, 0, 1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(1, 0), "銘柄No");
}

} // namespace
