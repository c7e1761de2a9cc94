#pragma once

#include <gtkmm.h>

#include "table/HoldingsTable.h"
#include "ui/GridGeometry.h"

// Draws the part of the grid that an expose event asks for. The exposed
// rectangle is turned into row and column ranges first, so the cost follows
// the window's size and not the table's.
class GridPainter {
  public:
    GridPainter(Gtk::Widget &widget, const HoldingsTable &table, const GridGeometry &geometry);

    // markerY is where a dragged row would land, or -1 without a drag;
    // pressed is the fixed cell held down by the mouse, if any.
    void Paint(const Gdk::Rectangle &exposed, int markerY, CellPos pressed);

  private:
    struct Span {
        int First;
        int Last;
    };
    // The cells that meet a rectangle of the widget: either quadrant of
    // pinned or scrolling cells, clipped to that quadrant.
    void PaintArea(const Cairo::RefPtr<Cairo::Context> &cr, const Gdk::Rectangle &area);
    void PaintBackgrounds(const Cairo::RefPtr<Cairo::Context> &cr, const Gdk::Rectangle &area,
                          Span cols, Span rows);
    void PaintTexts(const Cairo::RefPtr<Cairo::Context> &cr, Span cols, Span rows);
    void PaintLines(const Cairo::RefPtr<Cairo::Context> &cr, Span cols, Span rows);
    void PaintFocus(const Gdk::Rectangle &area);
    bool IsSelected(int col, int row) const;

    Gtk::Widget &widget_;
    const HoldingsTable &table_;
    const GridGeometry &geometry_;
    CellPos pressed_;
};
