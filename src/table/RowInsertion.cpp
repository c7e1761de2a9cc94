#include "table/RowInsertion.h"

#include "table/RenumberRows.h"

namespace {

// Inserting one blank row n times at an unchanging current row ends as n
// blank rows there, the rows below moving down by n. Growing the table once
// keeps its rule for the current row (row 1 when there was no data row), and
// turning the new rows into place moves every row once.
void InsertBlankRowsAtCurrentRow(HoldingsTable &grid, int n) {
    grid.SetRowCount(grid.RowCount() + n);
    grid.RotateRows(grid.Row(), grid.RowCount() - n, grid.RowCount());
}

} // namespace

void InsertGridRow(HoldingsTable &grid) {
    InsertBlankRowsAtCurrentRow(grid, 1);
}

void InsertRowsForSelection(HoldingsTable &grid) {
    const GridRect selection = grid.Selection();
    InsertBlankRowsAtCurrentRow(grid, selection.Bottom - selection.Top + 1);
    grid.SelectCurrentCell();
    RenumberRows(grid);
}
