#pragma once

// A table row as row text and back, one row at a time, as the rules for a
// single row state them: what saving and loading a whole table must agree with.
#include <string>
#include <string_view>

#include "files/RowText.h"
#include "table/HoldingsTable.h"

// The row text of table row r as the holdings file holds it.
inline std::string RowTextOf(const HoldingsTable &grid, int row) {
    const TableRow cells = grid.Rows(row);
    return JoinRowText(cells, PlaceInFile(row, 0));
}

// Empties the row, then writes the fields of the text into it, column by
// column; fields past the ninth are dropped.
inline void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text) {
    grid.ClearRow(row);
    FieldList fields;
    SplitRowText(text, false, fields);
    for (std::size_t col = 0; col < fields.size() && col < static_cast<std::size_t>(ColCount);
         ++col)
        grid.SetCell(static_cast<int>(col), row, fields[col]);
}
