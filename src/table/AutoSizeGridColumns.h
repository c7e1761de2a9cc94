#pragma once

#include <cstdint>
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

// The least and the most that a text's width can be, found without laying
// the text out, in units of the display's own that grow with the width. Two
// texts whose least and most are one and the same value are equally wide.
struct WidthBounds {
    std::int64_t Least = 0;
    std::int64_t Most = 0;
};
struct TextWidthBounds {
    std::function<WidthBounds(std::string_view)> Of;
    // Whether texts that differ only in their ASCII digits have the same
    // bounds.
    std::function<bool()> SameForDigits;

    explicit operator bool() const { return static_cast<bool>(Of); }
};

// Fits every column to its widest text, caption row included, never below
// the default width, plus 10 pixels of margin: the widths of measuring every
// text. Given the bounds, only the texts that can be the widest of their
// column are measured, on a table large enough for that to pay. Without them each distinct text is measured once;
// where the display draws digits alike, each distinct text with its digits
// read as zeros.
void AutoSizeGridColumns(HoldingsTable &table, const TextWidthMeasure &measure,
                         const DigitsAlikeTest &digitsAlike = {},
                         const TextWidthBounds &bounds = {});
