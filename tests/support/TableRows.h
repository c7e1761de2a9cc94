#pragma once

// Whole rows written at once, as tests build their tables.
#include <string_view>

#include "table/HoldingsTable.h"

inline void SetRow(HoldingsTable &table, int row, const TableRow &texts) {
    for (int col = 0; col < ColCount; ++col)
        table.SetCell(col, row, texts[col]);
}

// Copies row from over row to, cell by cell.
inline void CopyRow(HoldingsTable &table, int from, int to) {
    if (from == to)
        return;
    for (int col = 0; col < ColCount; ++col)
        table.SetCell(col, to, table.Cells(col, from));
}

inline void FillRow(HoldingsTable &table, int row, std::string_view text) {
    for (int col = 0; col < ColCount; ++col)
        table.SetCell(col, row, text);
}
