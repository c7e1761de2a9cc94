#include "table/RowDeletion.h"

#include <algorithm>

#include "table/RenumberRows.h"

namespace {

// Removes n rows from r on, the same way n calls of DeleteGridRow(grid, r)
// would: rows below move up once, the table keeps at least one data row
// (emptied when every data row went), and the current row is pulled up to the
// new last row when it no longer exists.
void DeleteRowRange(HoldingsTable &grid, int r, int n) {
    const int rowCount = grid.RowCount();
    grid.RotateRows(r, r + n, rowCount);
    for (int row = rowCount - n; row < rowCount; ++row)
        grid.ClearRow(row);
    grid.SetRowCount(std::max(rowCount - n, FixedRows + 1));
}

} // namespace

void DeleteGridRow(HoldingsTable &grid, int r) {
    DeleteRowRange(grid, r, 1);
}

void DeleteSelectedRows(HoldingsTable &grid) {
    if (grid.RowCount() <= FixedRows)
        return;
    const GridRect selection = grid.Selection();
    DeleteRowRange(grid, selection.Top, selection.Bottom - selection.Top + 1);
    grid.SelectCurrentCell();
    RenumberRows(grid);
}
