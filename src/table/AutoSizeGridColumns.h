#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "table/HoldingsTable.h"

// Width in pixels of a text in the grid's font, as the display measures it.
using TextWidthMeasure = std::function<int(std::string_view)>;
// Whether the display draws every ASCII digit with one width, in every
// context and beside every character, so that texts that differ only in
// their digits are equally wide.
using DigitsAlikeTest = std::function<bool()>;

// Fits every column to its widest text, caption row included, never below
// the default width, plus 10 pixels of margin. Each distinct text is measured
// once; where the display draws digits alike, each distinct text with its
// digits read as zeros.
void AutoSizeGridColumns(HoldingsTable &table, const TextWidthMeasure &measure,
                         const DigitsAlikeTest &digitsAlike = {});
