#pragma once

#include "table/HoldingsTable.h"

// Inserts one blank row at the current row; the rows from there move down.
void InsertGridRow(HoldingsTable &table);
// What the add button does: as many blank rows as the selection spans, at the
// current row, then the current cell alone selected and the rows renumbered.
void InsertRowsForSelection(HoldingsTable &table);
