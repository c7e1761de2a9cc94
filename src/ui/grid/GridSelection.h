#pragma once

#include "table/HoldingsTable.h"

// Rows Top..Bottom, both included: the rows a whole-row selection spans.
struct RowRange {
    int Top = 0;
    int Bottom = 0;
    int Count() const { return Bottom - Top + 1; }
    bool operator==(const RowRange &) const = default;
};

// The grid's current cell and its whole-row selection, which runs from an
// anchor row to the current row. The grid keeps them, not the table: the
// table only holds rows and texts, and the routines that change its rows are
// handed the rows they act on.
//
// While the table has data rows the current row is a data row; with the
// caption row alone it is row 0.
class GridSelection {
  public:
    // For a table of rowCount rows; the first data cell is current.
    explicit GridSelection(int rowCount);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // The current row is one of the two ends: the one reached last.
    RowRange Rows() const;

    // Moves the current cell; with extend the selection runs from the anchor
    // to the new row, otherwise the new row becomes the anchor.
    void MoveTo(int col, int row, bool extend);
    // The selection becomes the current row alone; the current cell stays.
    void SelectCurrentCell();
    // Keeps the current cell valid after the table changed to rowCount rows.
    // A change of the row count keeps the current cell where it can, makes
    // row 1 current when the table gains its first data row, pulls a row
    // beyond the new last row up to it, and selects the current row alone;
    // the same count leaves everything as it was.
    void FitRowCount(int rowCount);
    // Follows the holding of the current row when row from moves to to, the
    // rows between shifting by one, as a drag of the number cell does.
    void FollowMovedRow(int from, int to);
    // Whether the current cell is one the user may edit: a data cell, which
    // exists only while the table has a data row.
    bool CurrentCellEditable() const;

  private:
    int rowCount_;
    int col_ = FixedCols;
    int row_;
    int anchor_;
};
