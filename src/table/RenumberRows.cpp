#include "table/RenumberRows.h"

#include <charconv>

void RenumberRows(HoldingsTable &grid) {
    char digits[16];
    for (int row = FixedRows; row < grid.RowCount(); ++row) {
        grid.PrefetchCell(0, row + HoldingsTable::PrefetchRows);
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, row);
        grid.SetCell(0, row, std::string_view(digits, end.ptr - digits));
    }
}
