#pragma once

#include <string_view>

#include <gtk/gtk.h>

#include "ui/gtk/GObjectRef.h"

// Texts measured in the grid's font, with one Pango layout of the widget
// that shows them: how wide a cell's text is as the grid shows it, how high
// a row is, and whether the font draws every digit with one width.
class GridTextMeasure {
  public:
    explicit GridTextMeasure(GtkWidget *widget);

    // Width in pixels of a text as a cell shows it.
    int TextWidth(std::string_view text) const;
    // The height of the text "Fj" plus a little air, for every row.
    int RowHeight() const;
    // Whether the font draws every ASCII digit with one width, alone, in runs
    // of Latin, Han and kana text and beside every printable ASCII character
    // and common Japanese ones, so that texts that differ only in their digits
    // are equally wide. Measured once per font.
    bool DigitsDrawnAlike() const;
    // Follows a new style of the widget, and with it perhaps a new font.
    void StyleChanged();

  private:
    GObjectRef<PangoLayout> layout_;
    mutable int digitsDrawnAlike_ = -1;
};
