#include "table/RowInsertion.h"

#include <algorithm>

#include "table/RenumberRows.h"

namespace {

// Inserting one blank row n times at an unchanging row ends as n blank rows
// there, the rows below moving down by n. Growing the table once and turning
// the new rows into place moves every row once.
void InsertBlankRows(HoldingsTable &table, int r, int n) {
    table.SetRowCount(table.RowCount() + n);
    table.RotateRows(std::max(r, FixedRows), table.RowCount() - n, table.RowCount());
}

} // namespace

void InsertGridRow(HoldingsTable &table, int r) {
    InsertBlankRows(table, r, 1);
}

void InsertRowsForSelection(HoldingsTable &table, int r, int n) {
    InsertBlankRows(table, r, n);
    RenumberRows(table);
}
