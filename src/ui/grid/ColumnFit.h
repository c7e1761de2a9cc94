#pragma once

#include <array>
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

// What the grid's font tells about the widths of texts, for the fit: whether
// it draws digits alike, asked only where that saves measuring, and bounds of
// a text's width found without laying it out, where they hold.
struct FontFacts {
    DigitsAlikeTest DigitsAlike;
    TextWidthBounds Bounds;
};

// A width in pixels for each column.
using ColumnWidthList = std::array<int, ColCount>;

// The widths that fit every column to its widest text, caption row included,
// never below leastWidth, plus 10 pixels of margin: the widths of measuring
// every text. Given the bounds, only the texts that can be the widest of
// their column are measured, on a table large enough for that to pay.
// Without them each distinct text is measured once; where the font draws
// digits alike, each distinct text with its digits read as zeros.
ColumnWidthList FitColumnWidths(const HoldingsTable &table, const TextWidthMeasure &measure,
                                int leastWidth, const FontFacts &font = {});
