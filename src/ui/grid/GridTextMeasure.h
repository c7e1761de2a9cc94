#pragma once

#include <string_view>

#include <gtk/gtk.h>

#include "ui/grid/DigitsAlikeCheck.h"
#include "ui/grid/GlyphJoins.h"
#include "ui/grid/TextWidthEstimate.h"
#include "ui/grid/WidthBoundsCheck.h"
#include "ui/gtk/GObjectRef.h"

// Texts measured in the grid's font, with one Pango layout of the widget
// that shows them: how wide a cell's text is as the grid shows it, the
// bounds of its width from the advances of its characters, how high a row
// is, whether the font draws every digit with one width and whether it
// composes texts as the bounds sum them.
class GridTextMeasure {
  public:
    explicit GridTextMeasure(GtkWidget *widget);
    GridTextMeasure(const GridTextMeasure &) = delete;
    GridTextMeasure &operator=(const GridTextMeasure &) = delete;

    // Width in pixels of a text as a cell shows it.
    int TextWidth(std::string_view text) const;
    // Bounds of that width without laying the text out, in Pango units.
    WidthBounds TextBounds(std::string_view text) const;
    bool BoundsSameForDigits() const;
    // The height of the text "Fj" plus a little air, for every row.
    int RowHeight() const;
    // Whether the font draws every ASCII digit with one width, so that texts
    // that differ only in their digits are equally wide, and whether every
    // width lies within its bounds. Each measured once per font: at once, or
    // a few cases at a time by StepFontChecks, which says whether both
    // answers are known.
    bool DigitsDrawnAlike() const;
    bool BoundsHold() const;
    bool StepFontChecks() const;
    // Follows a new style of the widget, and with it perhaps a new font.
    void StyleChanged();

  private:
    int Units(const std::string &text) const;
    TextWidthEstimate::Laid Laid(const std::string &text) const;

    GObjectRef<PangoLayout> layout_;
    mutable DigitsAlikeCheck digitsCheck_;
    mutable GlyphJoins joins_;
    mutable TextWidthEstimate estimate_;
    mutable WidthBoundsCheck boundsCheck_;
};
