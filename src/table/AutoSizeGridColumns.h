#pragma once

#include <functional>
#include <string>

#include "table/HoldingsTable.h"

// Width in pixels of a text in the grid's font, as the display measures it.
using TextWidthMeasure = std::function<int(const std::string &)>;

// Fits every column to its widest text, caption row included, never below
// the default width, plus 10 pixels of margin.
void AutoSizeGridColumns(HoldingsTable &grid, const TextWidthMeasure &measure);
