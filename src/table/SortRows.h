#pragma once

#include "table/HoldingsTable.h"

// Orders the data rows by the numeric value of column c, commas dropped,
// largest first, keeping the order of equal values.
void SortGridByColumn(HoldingsTable &table, int c);
