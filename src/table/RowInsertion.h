#pragma once

#include "table/HoldingsTable.h"

// Inserts one blank row at row r; the rows from there move down. Without
// data rows r is row 1, since the caption row never moves.
void InsertGridRow(HoldingsTable &table, int r);
// What the add button does: n blank rows at row r (the current row), as n
// calls of InsertGridRow would put them, then the rows renumbered.
void InsertRowsForSelection(HoldingsTable &table, int r, int n);
