#include "table/RenumberRows.h"

#include <string>

void RenumberRows(HoldingsTable &grid) {
    for (int row = FixedRows; row < grid.RowCount(); ++row)
        grid.Cells(0, row) = std::to_string(row);
}
