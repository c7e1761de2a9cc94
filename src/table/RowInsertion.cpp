#include "table/RowInsertion.h"

#include "table/RenumberRows.h"

namespace {

// Inserting one blank row n times at an unchanging current row ends as n
// blank rows there, the rows below moving down by n. Growing the table once
// keeps its rule for the current row (row 1 when there was no data row), and
// turning the new rows into place moves every row once.
void InsertBlankRowsAtCurrentRow(HoldingsTable &table, int n) {
    table.SetRowCount(table.RowCount() + n);
    table.RotateRows(table.Row(), table.RowCount() - n, table.RowCount());
}

} // namespace

void InsertGridRow(HoldingsTable &table) {
    InsertBlankRowsAtCurrentRow(table, 1);
}

void InsertRowsForSelection(HoldingsTable &table) {
    const GridRect selection = table.Selection();
    InsertBlankRowsAtCurrentRow(table, selection.Bottom - selection.Top + 1);
    table.SelectCurrentCell();
    RenumberRows(table);
}
