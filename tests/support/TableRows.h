#pragma once

// Whole rows written at once, as tests build their tables.
#include <string_view>

#include "table/HoldingsTable.h"

inline void SetRow(HoldingsTable &table, int row, const TableRow &texts) {
    for (int col = 0; col < ColCount; ++col)
        table.SetCell(col, row, texts[col]);
}

inline void FillRow(HoldingsTable &table, int row, std::string_view text) {
    for (int col = 0; col < ColCount; ++col)
        table.SetCell(col, row, text);
}
