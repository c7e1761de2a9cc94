#include "table/RowDeletion.h"

#include <algorithm>

#include "table/RenumberRows.h"

namespace {

// Removes n rows from r on, the same way n calls of DeleteGridRow(table, r)
// would: rows below move up once, and the table keeps at least one data row,
// emptied when every data row went.
void DeleteRowRange(HoldingsTable &table, int r, int n) {
    const int rowCount = table.RowCount();
    table.RotateRows(r, r + n, rowCount);
    for (int row = rowCount - n; row < rowCount; ++row)
        table.ClearRow(row);
    table.SetRowCount(std::max(rowCount - n, FixedRows + 1));
}

} // namespace

void DeleteGridRow(HoldingsTable &table, int r) {
    DeleteRowRange(table, r, 1);
}

void DeleteSelectedRows(HoldingsTable &table, int r, int n) {
    if (table.RowCount() <= FixedRows)
        return;
    DeleteRowRange(table, r, n);
    RenumberRows(table);
}
