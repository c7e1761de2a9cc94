#pragma once

#include "table/HoldingsTable.h"

// Writes 1, 2, ... into the number column of the data rows.
void RenumberRows(HoldingsTable &table);
