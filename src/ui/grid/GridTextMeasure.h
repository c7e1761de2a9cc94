#pragma once

#include <string_view>

#include <gtk/gtk.h>

#include "ui/grid/DigitsAlikeCheck.h"
#include "ui/gtk/GObjectRef.h"

// Texts measured in the grid's font, with one Pango layout of the widget
// that shows them: how wide a cell's text is as the grid shows it, how high
// a row is, and whether the font draws every digit with one width.
class GridTextMeasure {
  public:
    explicit GridTextMeasure(GtkWidget *widget);
    GridTextMeasure(const GridTextMeasure &) = delete;
    GridTextMeasure &operator=(const GridTextMeasure &) = delete;

    // Width in pixels of a text as a cell shows it.
    int TextWidth(std::string_view text) const;
    // The height of the text "Fj" plus a little air, for every row.
    int RowHeight() const;
    // Whether the font draws every ASCII digit with one width, so that texts
    // that differ only in their digits are equally wide. Measured once per
    // font: at once, or a few cases at a time by StepDigitsCheck, which says
    // whether the answer is known.
    bool DigitsDrawnAlike() const;
    bool StepDigitsCheck() const;
    // Follows a new style of the widget, and with it perhaps a new font.
    void StyleChanged();

  private:
    int Units(const std::string &text) const;

    GObjectRef<PangoLayout> layout_;
    mutable DigitsAlikeCheck digitsCheck_;
};
