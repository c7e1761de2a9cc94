#pragma once

#include "table/HoldingsTable.h"

// Removes data row r; the last remaining data row is emptied instead.
void DeleteGridRow(HoldingsTable &table, int r);
// What the delete button does once confirmed: the n selected rows from row r
// on go and the rows are renumbered. A table without data rows is left alone.
void DeleteSelectedRows(HoldingsTable &table, int r, int n);
