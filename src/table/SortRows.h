#pragma once

#include "table/HoldingsTable.h"

// Orders the data rows by the numeric value of column c, commas dropped,
// largest first, keeping the order of equal values.
void SortGridByColumn(HoldingsTable &table, int c);

// SortGridByColumn and then RenumberRows, as a click on a caption does. The
// number cells keep their places while the rows move, since renumbering
// writes every one of them anyway, so that it walks their texts in order.
void SortGridByColumnAndRenumber(HoldingsTable &table, int c);
