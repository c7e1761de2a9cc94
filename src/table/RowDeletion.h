#pragma once

#include "table/HoldingsTable.h"

// Removes data row r; the last remaining data row is emptied instead.
void DeleteGridRow(HoldingsTable &table, int r);
// What the delete button does once confirmed: the selected rows go, the
// current cell alone is selected and the rows are renumbered. A table without
// data rows is left alone.
void DeleteSelectedRows(HoldingsTable &table);
