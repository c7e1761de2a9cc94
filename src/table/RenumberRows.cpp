#include "table/RenumberRows.h"

#include "table/DecimalCounter.h"

void RenumberRows(HoldingsTable &table) {
    // The rows are written in order from the first data row, so each number
    // is the one before it, stepped.
    DecimalCounter number;
    table.SetDataColumn(0, [&number](int) {
        number.Step();
        return number.Text();
    });
}
