/*
 * Formats each data row's index into one reused buffer, overwritten at the next row.
 */
#include "table/RenumberRows.h"

#include <charconv>

void RenumberRows(HoldingsTable &grid) {
    char digits[16];
    grid.SetDataColumn(0, [&digits](int row) {
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, row);
        return std::string_view(digits, end.ptr - digits);
    });
}
