#include "table/RowInsertion.h"

#include "table/RenumberRows.h"

void InsertGridRow(HoldingsTable &grid) {
    grid.SetRowCount(grid.RowCount() + 1);
    const int r = grid.Row();
    // The appended last row is blank, so dropping it and opening a blank row
    // at r shifts rows r..end down by one, as copying them one by one would.
    grid.EraseRows(grid.RowCount() - 1, 1);
    grid.InsertBlankRows(r, 1);
}

void InsertRowsForSelection(HoldingsTable &grid) {
    const GridRect selection = grid.Selection();
    const int n = selection.Bottom - selection.Top + 1;
    // n single insertions at an unchanging current row end as n blank rows at
    // that row; growing once and shifting once gives the same table.
    grid.SetRowCount(grid.RowCount() + 1);
    const int r = grid.Row();
    grid.EraseRows(grid.RowCount() - 1, 1);
    grid.InsertBlankRows(r, n);
    grid.SelectCurrentCell();
    RenumberRows(grid);
}
