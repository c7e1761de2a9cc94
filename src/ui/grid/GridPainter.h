#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "table/HoldingsTable.h"
#include "ui/grid/Composition.h"
#include "ui/grid/GridGeometry.h"
#include "ui/grid/GridSelection.h"

// The most characters of one cell that are laid out, for drawing and for
// measuring alike, so a column is as wide as the text it shows. Wider than any
// screen at any readable font size, and few enough that laying them out costs
// little, however much the cell holds.
constexpr std::size_t ShownCellChars = 4096;

// A cell's text as the grid shows it: its start, and "…" when it goes on.
std::string ShownCellText(std::string_view text);

// Draws the part of the grid that an expose event asks for. The exposed
// rectangle is turned into row and column ranges first, so the cost follows
// the window's size and not the table's.
class GridPainter {
  public:
    GridPainter(GtkWidget *widget, const HoldingsTable &table, const GridSelection &selection,
                const GridGeometry &geometry);

    // markerY is where a dragged row would land, or -1 without a drag;
    // pressed is the fixed cell held down by the mouse, if any; composed is
    // what an input method composes in the current cell, shown in its place.
    void Paint(const GdkRectangle &exposed, int markerY, CellPos pressed,
               const Composition &composed);

  private:
    struct Span {
        int First;
        int Last;
    };
    // The cells that meet a rectangle of the widget: either quadrant of
    // pinned or scrolling cells, clipped to that quadrant.
    void PaintArea(cairo_t *cr, const GdkRectangle &area);
    void PaintBackgrounds(cairo_t *cr, const GdkRectangle &area, Span cols, Span rows);
    void PaintTexts(cairo_t *cr, Span cols, Span rows);
    void PaintLines(cairo_t *cr, Span cols, Span rows);
    void PaintFocus(const GdkRectangle &area);
    void PaintComposition(cairo_t *cr, const GdkRectangle &area, const Composition &composed);
    bool IsSelected(int col, int row) const;

    GtkWidget *widget_;
    const HoldingsTable &table_;
    const GridSelection &selection_;
    const GridGeometry &geometry_;
    CellPos pressed_;
};
