/*
 * Checks how the current cell and the range of selected rows hold up while the table under them
 * grows, shrinks, is sorted or has rows moved. ViewedTable pairs a real HoldingsTable with a
 * GridSelection, and the two share nothing but the row count handed over through FitRowCount. The
 * table is therefore changed first and the selection is told afterwards. Row 0 is the caption, so
 * a table of n rows has data rows 1 to n-1.
 */
#include "ui/grid/GridSelection.h"

#include <gtest/gtest.h>

#include "table/GridException.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"

namespace {

// A table with the selection the grid keeps over it, changed the way the
// window changes them: a routine is handed the rows it acts on, then the
// grid hears of the table's new row count.
struct ViewedTable {
    // The selection is first built for the row count of a new table; the body then brings both to
    // the requested size.
    explicit ViewedTable(int rowCount = 5) { SetRowCount(rowCount); }

    void SetRowCount(int rowCount) {
        // The table goes first because it may refuse the count by throwing. The selection is then
        // left as it was.
        table.SetRowCount(rowCount);
        selection.FitRowCount(table.RowCount());
    }
    // A move with false sets the anchor and a move with true extends from it, so Select(2, 6, 3)
    // selects rows 3 to 6 with row 3 current.
    void Select(int col, int anchor, int current) {
        selection.MoveTo(col, anchor, false);
        selection.MoveTo(col, current, true);
    }
    // What the add and delete buttons do.
    void Add() {
        // As many rows are inserted as are selected. The selection is then reduced to the current
        // cell before it is fitted to the new row count.
        InsertRowsForSelection(table, selection.Row(), selection.Rows().Count());
        selection.SelectCurrentCell();
        selection.FitRowCount(table.RowCount());
    }
    void Delete() {
        // The range is read before the deletion, since the rows to delete are those selected at
        // that moment.
        const RowRange rows = selection.Rows();
        DeleteSelectedRows(table, rows.Top, rows.Count());
        selection.SelectCurrentCell();
        selection.FitRowCount(table.RowCount());
    }

    HoldingsTable table;
    // Initialised from table, so it must stay declared after it: members are built in the order of
    // declaration.
    GridSelection selection{table.RowCount()};
};

TEST(GridSelection, NewTableHasTheFirstDataCellCurrentAndItsRowSelected) {
    const GridSelection selection(HoldingsTable().RowCount());
    EXPECT_EQ(selection.Row(), 1);
    EXPECT_EQ(selection.Col(), 1);
    EXPECT_EQ(selection.Rows(), (RowRange{1, 1}));
}

// With the caption alone, row 0 has to serve as the current row. As soon as a data row exists, the
// current row moves off the caption.
TEST(GridSelection, GrowingFromCaptionRowAloneMakesRowOneCurrent) {
    ViewedTable view(1);
    EXPECT_EQ(view.selection.Row(), 0);
    EXPECT_EQ(view.selection.Rows(), (RowRange{0, 0}));
    view.SetRowCount(2);
    EXPECT_EQ(view.selection.Row(), 1);
    EXPECT_EQ(view.selection.Rows(), (RowRange{1, 1}));
}

// Three rows leave row 2 as the last, so current row 4 is pulled to 2. Growing back to five rows
// does not bring row 4 back.
TEST(GridSelection, ShrinkingPullsCurrentRowToNewLastRow) {
    ViewedTable view;
    view.selection.MoveTo(3, 4, false);
    view.SetRowCount(3);
    EXPECT_EQ(view.selection.Row(), 2);
    EXPECT_EQ(view.selection.Col(), 3);
    view.SetRowCount(5);
    EXPECT_EQ(view.selection.Row(), 2);
}

TEST(GridSelection, ChangingRowCountResetsSelectionToCurrentRow) {
    ViewedTable view;
    view.Select(1, 1, 3);
    EXPECT_EQ(view.selection.Rows(), (RowRange{1, 3}));
    view.SetRowCount(8);
    EXPECT_EQ(view.selection.Rows(), (RowRange{3, 3}));
}

// An unchanged count must be a no-op, unlike a changed one, which would reduce rows 2 to 4 to the
// current row.
TEST(GridSelection, SameRowCountChangesNothing) {
    ViewedTable view;
    view.Select(1, 2, 4);
    view.SetRowCount(5);
    EXPECT_EQ(view.selection.Rows(), (RowRange{2, 4}));
}

// The table keeps its five rows after the refusal, so fitting the selection to them again must
// leave row 3 current.
TEST(GridSelection, RefusedRowCountKeepsTheCurrentCell) {
    ViewedTable view;
    view.selection.MoveTo(1, 3, false);
    EXPECT_THROW(view.SetRowCount(0), EGridException);
    view.selection.FitRowCount(view.table.RowCount());
    EXPECT_EQ(view.selection.Row(), 3);
}

// The anchor stays at 6 across both extensions: moving to 3 selects 3 to 6, then moving to 8
// selects 6 to 8, not 3 to 8.
TEST(GridSelection, SelectionFollowsAnchorInBothDirections) {
    ViewedTable view(10);
    view.Select(2, 6, 3);
    EXPECT_EQ(view.selection.Rows(), (RowRange{3, 6}));
    EXPECT_EQ(view.selection.Row(), 3);
    view.selection.MoveTo(2, 8, true);
    EXPECT_EQ(view.selection.Rows(), (RowRange{6, 8}));
    view.selection.SelectCurrentCell();
    EXPECT_EQ(view.selection.Rows(), (RowRange{8, 8}));
    EXPECT_EQ(view.selection.Row(), 8);
    EXPECT_EQ(view.selection.Col(), 2);
}

TEST(GridSelection, OnlyADataCellIsEditable) {
    struct Case {
        const char *Name;
        int Rows;
        int Col;
        int Row;
        bool Editable;
    };
    const Case cases[] = {
        {"data cell", 3, 2, 1, true},
        {"number cell", 3, 0, 1, false},
        {"caption", 3, 2, 0, false},
        {"caption row alone", 1, 2, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ViewedTable view(c.Rows);
        view.selection.MoveTo(c.Col, c.Row, false);
        EXPECT_EQ(view.selection.CurrentCellEditable(), c.Editable);
    }
}

// Moving row 3 to 1 pushes rows 1 and 2 down, so current row 2 becomes 3. Moving row 1 to 4 pulls
// rows 2 to 4 up, so 2 becomes 1. A row outside the span from From to To keeps its number.
TEST(GridSelection, CurrentRowFollowsItsHoldingWhenARowMoves) {
    struct Case {
        const char *Name;
        int Current;
        int From;
        int To;
        int Followed;
    };
    const Case cases[] = {
        {"the moved row", 3, 3, 1, 1},    {"a row shifted down", 2, 3, 1, 3},
        {"a row shifted up", 2, 1, 4, 1}, {"a row outside", 4, 1, 3, 4},
        {"no move", 2, 2, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ViewedTable view;
        view.selection.MoveTo(1, c.Current, false);
        view.table.MoveRow(c.From, c.To);
        view.selection.FollowMovedRow(c.From, c.To);
        EXPECT_EQ(view.selection.Row(), c.Followed);
        EXPECT_EQ(view.selection.Rows(), (RowRange{c.Followed, c.Followed}));
    }
}

// Rows anchor..current selected in a table of five data rows, then Add or
// Delete: where the current cell and the selection end up.
struct ButtonCase {
    const char *Name;
    bool Add;
    // The table gets one row more than this, for its caption.
    int DataRows;
    int Anchor;
    int Current;
    // The expected row count after the button, caption included.
    int RowCount;
    int Row;
};

class GridSelectionAfterButton : public testing::TestWithParam<ButtonCase> {};

// AddDownward starts with 6 rows and 3 selected, giving 9 rows with row 4 still current.
// DeleteAtTheEndPullsToLastRow starts with 7 rows and deletes 4 to 6, so row 3 is the last and
// becomes current. Deleting every data row still leaves one, hence a row count of 2.
TEST_P(GridSelectionAfterButton, LeavesTheCurrentCellAloneSelected) {
    const ButtonCase &c = GetParam();
    ViewedTable view(c.DataRows + 1);
    if (c.DataRows > 0)
        view.Select(2, c.Anchor, c.Current);
    c.Add ? view.Add() : view.Delete();
    EXPECT_EQ(view.table.RowCount(), c.RowCount);
    EXPECT_EQ(view.selection.Row(), c.Row);
    // Without data rows nothing was selected above, so the column is still the one a new selection
    // starts in.
    EXPECT_EQ(view.selection.Col(), c.DataRows > 0 ? 2 : FixedCols);
    EXPECT_EQ(view.selection.Rows(), (RowRange{c.Row, c.Row}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GridSelectionAfterButton,
    testing::Values(ButtonCase{"AddDownward", true, 5, 2, 4, 9, 4},
                    ButtonCase{"AddUpward", true, 5, 4, 2, 9, 2},
                    ButtonCase{"AddOnCaptionRowAlone", true, 0, 0, 0, 2, 1},
                    ButtonCase{"DeleteEveryRow", false, 4, 1, 4, 2, 1},
                    ButtonCase{"DeleteKeepsCurrentIndex", false, 6, 2, 4, 4, 3},
                    ButtonCase{"DeleteAtTheEndPullsToLastRow", false, 6, 4, 6, 4, 3},
                    ButtonCase{"DeleteTheOnlyRow", false, 1, 1, 1, 2, 1},
                    ButtonCase{"DeleteOnCaptionRowAlone", false, 0, 0, 0, 1, 0}),
    [](const testing::TestParamInfo<ButtonCase> &info) { return info.param.Name; });

// Column 3 holds 1 to 4 from the top, and the sort puts 4 first. The current cell keeps its
// position and does not follow its holding. The row count has not changed, so FitRowCount leaves
// rows 2 to 3 selected.
TEST(GridSelection, SortingKeepsTheCurrentCellAndTheSelection) {
    ViewedTable view;
    for (int row = 1; row < view.table.RowCount(); ++row)
        view.table.SetCell(3, row, std::to_string(row));
    view.Select(5, 2, 3);
    SortGridByColumnAndRenumber(view.table, 3);
    view.selection.FitRowCount(view.table.RowCount());
    EXPECT_EQ(view.table.Cells(3, 1), "4");
    EXPECT_EQ(view.selection.Row(), 3);
    EXPECT_EQ(view.selection.Col(), 5);
    EXPECT_EQ(view.selection.Rows(), (RowRange{2, 3}));
}

} // namespace
