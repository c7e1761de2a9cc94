#include "ui/grid/GridPainter.h"

#include <algorithm>
#include <memory>

#include "text/DisplayText.h"
#include "ui/grid/ReadableText.h"
#include "ui/gtk/GObjectRef.h"

namespace {

constexpr int TextMargin = 2;

void SetColor(cairo_t *cr, const GdkColor &color) {
    cairo_set_source_rgb(cr, color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0);
}

// Sets the colour that lies a part of the way from one colour to another.
void SetMixedColor(cairo_t *cr, const GdkColor &from, const GdkColor &to, double part) {
    const auto mix = [part](guint16 a, guint16 b) { return (a * (1 - part) + b * part) / 65535.0; };
    cairo_set_source_rgb(cr, mix(from.red, to.red), mix(from.green, to.green),
                         mix(from.blue, to.blue));
}

// A data cell is painted as a tree view paints its rows: in the style's
// colours for the widget's own state (insensitive, when it is) or for the
// selection. The theme makes each text colour to be read on the background of
// its state, so any theme, dark ones included, keeps the cells readable.
GtkStateType DataCellState(GtkWidget *widget, bool selected) {
    const GtkStateType state = gtk_widget_get_state(widget);
    return selected && state != GTK_STATE_INSENSITIVE ? GTK_STATE_SELECTED : state;
}

// A fixed cell is painted as a button: down while it is pressed.
GtkStateType FixedCellState(GtkWidget *widget, bool pressed) {
    const GtkStateType state = gtk_widget_get_state(widget);
    return pressed && state != GTK_STATE_INSENSITIVE ? GTK_STATE_ACTIVE : state;
}

// Sets the text colour of a state, drawn on that state's background. A
// disabled grid keeps the theme's faint text, as every disabled widget does.
void SetTextColor(cairo_t *cr, const GdkColor &background, const GdkColor &text,
                  GtkStateType state) {
    SetColor(cr, state == GTK_STATE_INSENSITIVE ? text : ReadableTextOn(background, text));
}

GdkRectangle Intersect(const GdkRectangle &a, const GdkRectangle &b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

using CairoContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

} // namespace

std::string ShownCellText(std::string_view text) {
    return DisplayableUtf8Prefix(text, ShownCellChars);
}

GridPainter::GridPainter(GtkWidget *widget, const HoldingsTable &table,
                         const GridSelection &selection, const GridGeometry &geometry)
    : widget_(widget), table_(table), selection_(selection), geometry_(geometry) {}

void GridPainter::Paint(const GdkRectangle &exposed, int markerY, CellPos pressed,
                        const Composition &composed) {
    pressed_ = pressed;
    const CairoContext context(gdk_cairo_create(gtk_widget_get_window(widget_)), &cairo_destroy);
    cairo_t *cr = context.get();
    cairo_rectangle(cr, exposed.x, exposed.y, exposed.width, exposed.height);
    cairo_clip(cr);
    // What lies beyond the last row or column shows the window's own colour.
    SetColor(cr, gtk_widget_get_style(widget_)->bg[gtk_widget_get_state(widget_)]);
    cairo_paint(cr);

    const int fixedWidth = geometry_.ColWidth(0);
    const int fixedHeight = geometry_.RowHeight();
    const int width = geometry_.ViewWidth();
    const int height = geometry_.ViewHeight();
    const GdkRectangle quadrants[] = {
        {0, 0, fixedWidth, fixedHeight},
        {fixedWidth, 0, width - fixedWidth, fixedHeight},
        {0, fixedHeight, fixedWidth, height - fixedHeight},
        {fixedWidth, fixedHeight, width - fixedWidth, height - fixedHeight},
    };
    for (const GdkRectangle &quadrant : quadrants) {
        const GdkRectangle area = Intersect(quadrant, exposed);
        if (area.width > 0 && area.height > 0)
            PaintArea(cr, area);
    }

    PaintComposition(cr, Intersect(quadrants[3], exposed), composed);
    PaintFocus(Intersect(quadrants[3], exposed));

    if (markerY >= 0) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 0, markerY);
        cairo_line_to(
            cr, std::min(width, geometry_.ColLeft(ColCount - 1) + geometry_.ColWidth(ColCount - 1)),
            markerY);
        cairo_stroke(cr);
    }
}

void GridPainter::PaintArea(cairo_t *cr, const GdkRectangle &area) {
    const int firstCol = geometry_.ColAt(area.x);
    const int firstRow = geometry_.RowAt(area.y);
    if (firstCol < 0 || firstRow < 0)
        return;
    int lastCol = geometry_.ColAt(area.x + area.width - 1);
    int lastRow = geometry_.RowAt(area.y + area.height - 1);
    if (lastCol < 0)
        lastCol = ColCount - 1;
    if (lastRow < 0)
        lastRow = geometry_.RowCount() - 1;
    const Span cols{firstCol, lastCol};
    const Span rows{firstRow, lastRow};

    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    PaintBackgrounds(cr, area, cols, rows);
    PaintTexts(cr, cols, rows);
    PaintLines(cr, cols, rows);
    cairo_restore(cr);
}

void GridPainter::PaintFocus(const GdkRectangle &area) {
    const int col = selection_.Col();
    const int row = selection_.Row();
    if (!gtk_widget_has_focus(widget_) || col < FixedCols || row < FixedRows || area.width <= 0 ||
        area.height <= 0)
        return;
    // Inside the cell's lines, so the frame shows which column typing will edit.
    GdkRectangle clip = area;
    gtk_paint_focus(gtk_widget_get_style(widget_), gtk_widget_get_window(widget_),
                    GTK_STATE_SELECTED, &clip, widget_, "", geometry_.ColLeft(col),
                    geometry_.RowTop(row), geometry_.ColWidth(col) - 1, geometry_.RowHeight() - 1);
}

void GridPainter::PaintComposition(cairo_t *cr, const GdkRectangle &area,
                                   const Composition &composed) {
    const int col = selection_.Col();
    const int row = selection_.Row();
    if (composed.Empty() || col < FixedCols || row < FixedRows || area.width <= 0 ||
        area.height <= 0)
        return;
    // Drawn as the cell editor draws it: the text on the background of an
    // unselected cell, with the input method's underlines and its caret.
    const int x = geometry_.ColLeft(col);
    const int y = geometry_.RowTop(row);
    const int width = geometry_.ColWidth(col) - 1;
    const int height = geometry_.RowHeight() - 1;
    const auto layout = GObjectRef<PangoLayout>::Adopt(
        gtk_widget_create_pango_layout(widget_, composed.Text.c_str()));
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    if (composed.Attributes)
        pango_layout_set_attributes(layout.get(), composed.Attributes.get());
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    PangoRectangle caret;
    pango_layout_get_cursor_pos(layout.get(), composed.CursorIndex, &caret, nullptr);
    // A composition wider than the cell is moved left as far as its caret
    // needs, as the editor scrolls its text, so that the caret stays in view.
    const int room = width - 2 * TextMargin;
    const int textX = x + TextMargin - std::max(0, PANGO_PIXELS(caret.x) + 1 - room);
    const int textY = y + (height + 1 - textHeight) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    GtkStyle *style = gtk_widget_get_style(widget_);
    const GtkStateType state = DataCellState(widget_, false);
    SetColor(cr, style->base[state]);
    cairo_paint(cr);
    SetTextColor(cr, style->base[state], style->text[state], state);
    cairo_move_to(cr, textX, textY);
    pango_cairo_show_layout(cr, layout.get());
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, textX + PANGO_PIXELS(caret.x) + 0.5, textY + PANGO_PIXELS(caret.y));
    cairo_rel_line_to(cr, 0, PANGO_PIXELS(caret.height));
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool GridPainter::IsSelected(int col, int row) const {
    const RowRange selection = selection_.Rows();
    return col >= FixedCols && row >= FixedRows && row >= selection.Top && row <= selection.Bottom;
}

void GridPainter::PaintBackgrounds(cairo_t *cr, const GdkRectangle &area, Span cols, Span rows) {
    GtkStyle *style = gtk_widget_get_style(widget_);
    GdkRectangle clip = area;
    const int height = geometry_.RowHeight();
    for (int row = rows.First; row <= rows.Last; ++row) {
        const int y = geometry_.RowTop(row);
        for (int col = cols.First; col <= cols.Last; ++col) {
            const int x = geometry_.ColLeft(col);
            const int width = geometry_.ColWidth(col);
            if (col < FixedCols || row < FixedRows) {
                // Fixed cells wear the theme's button face, as in other desktop
                // grids, and go down while pressed, as they act on a click.
                const bool down = pressed_ == CellPos{col, row};
                gtk_paint_box(style, gtk_widget_get_window(widget_), FixedCellState(widget_, down),
                              down ? GTK_SHADOW_IN : GTK_SHADOW_OUT, &clip, widget_, "button", x, y,
                              width, height);
                continue;
            }
            SetColor(cr, style->base[DataCellState(widget_, IsSelected(col, row))]);
            cairo_rectangle(cr, x, y, width, height);
            cairo_fill(cr);
        }
    }
}

void GridPainter::PaintTexts(cairo_t *cr, Span cols, Span rows) {
    GtkStyle *style = gtk_widget_get_style(widget_);
    const auto layout = GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(widget_, ""));
    // A line break inside a cell shows as a glyph and keeps the row one line high.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    const int height = geometry_.RowHeight();
    for (int row = rows.First; row <= rows.Last; ++row) {
        const int y = geometry_.RowTop(row);
        for (int col = cols.First; col <= cols.Last; ++col) {
            const std::string_view text = table_.Cells(col, row);
            if (text.empty())
                continue;
            const int x = geometry_.ColLeft(col);
            const int width = geometry_.ColWidth(col);
            const std::string shown = ShownCellText(text);
            pango_layout_set_text(layout.get(), shown.data(), static_cast<int>(shown.size()));
            int textWidth = 0;
            int textHeight = 0;
            pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
            if (col < FixedCols || row < FixedRows) {
                const GtkStateType state = FixedCellState(widget_, pressed_ == CellPos{col, row});
                SetTextColor(cr, style->bg[state], style->fg[state], state);
            } else {
                const GtkStateType state = DataCellState(widget_, IsSelected(col, row));
                SetTextColor(cr, style->base[state], style->text[state], state);
            }
            cairo_save(cr);
            cairo_rectangle(cr, x, y, width - 1, height - 1);
            cairo_clip(cr);
            cairo_move_to(cr, x + TextMargin, y + (height - textHeight) / 2);
            pango_cairo_show_layout(cr, layout.get());
            cairo_restore(cr);
        }
    }
}

void GridPainter::PaintLines(cairo_t *cr, Span cols, Span rows) {
    GtkStyle *style = gtk_widget_get_style(widget_);
    const int height = geometry_.RowHeight();
    const bool fixedRows = rows.Last < FixedRows;
    const bool fixedCols = cols.Last < FixedCols;
    // Lines between fixed cells are darker, so the pinned part reads as a
    // frame. Those between data cells lie a quarter of the way from the cells'
    // background to their text: faint beside the text on any theme, yet seen.
    const GtkStateType state = DataCellState(widget_, false);
    if (fixedRows || fixedCols)
        SetColor(cr, style->dark[FixedCellState(widget_, false)]);
    else
        SetMixedColor(cr, style->base[state], style->text[state], 0.25);
    cairo_set_line_width(cr, 1);
    const double top = geometry_.RowTop(rows.First);
    const double bottom = geometry_.RowTop(rows.Last) + height;
    const double left = geometry_.ColLeft(cols.First);
    const double right = geometry_.ColLeft(cols.Last) + geometry_.ColWidth(cols.Last);
    // Each cell owns the line along its right and bottom edge.
    for (int col = cols.First; col <= cols.Last; ++col) {
        const double x = geometry_.ColLeft(col) + geometry_.ColWidth(col) - 0.5;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, bottom);
    }
    for (int row = rows.First; row <= rows.Last; ++row) {
        const double y = geometry_.RowTop(row) + height - 0.5;
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
    }
    cairo_stroke(cr);
}
