#include "ui/grid/GridPainter.h"

#include <algorithm>

#include "text/DisplayText.h"

namespace {

constexpr int TextMargin = 2;

void SetColor(const Cairo::RefPtr<Cairo::Context> &cr, const Gdk::Color &color) {
    cr->set_source_rgb(color.get_red_p(), color.get_green_p(), color.get_blue_p());
}

Gdk::Rectangle Intersect(const Gdk::Rectangle &a, const Gdk::Rectangle &b) {
    const int left = std::max(a.get_x(), b.get_x());
    const int top = std::max(a.get_y(), b.get_y());
    const int right = std::min(a.get_x() + a.get_width(), b.get_x() + b.get_width());
    const int bottom = std::min(a.get_y() + a.get_height(), b.get_y() + b.get_height());
    return Gdk::Rectangle(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

std::string ShownCellText(std::string_view text) {
    return DisplayableUtf8Prefix(text, ShownCellChars);
}

GridPainter::GridPainter(Gtk::Widget &widget, const HoldingsTable &table,
                         const GridGeometry &geometry)
    : widget_(widget), table_(table), geometry_(geometry) {}

void GridPainter::Paint(const Gdk::Rectangle &exposed, int markerY, CellPos pressed,
                        const Composition &composed) {
    pressed_ = pressed;
    Glib::RefPtr<Gdk::Window> window = widget_.get_window();
    Cairo::RefPtr<Cairo::Context> cr = window->create_cairo_context();
    cr->rectangle(exposed.get_x(), exposed.get_y(), exposed.get_width(), exposed.get_height());
    cr->clip();
    // What lies beyond the last row or column shows the window's own colour.
    SetColor(cr, widget_.get_style()->get_bg(Gtk::STATE_NORMAL));
    cr->paint();

    const int fixedWidth = geometry_.ColWidth(0);
    const int fixedHeight = geometry_.RowHeight();
    const int width = geometry_.ViewWidth();
    const int height = geometry_.ViewHeight();
    const Gdk::Rectangle quadrants[] = {
        {0, 0, fixedWidth, fixedHeight},
        {fixedWidth, 0, width - fixedWidth, fixedHeight},
        {0, fixedHeight, fixedWidth, height - fixedHeight},
        {fixedWidth, fixedHeight, width - fixedWidth, height - fixedHeight},
    };
    for (const Gdk::Rectangle &quadrant : quadrants) {
        const Gdk::Rectangle area = Intersect(quadrant, exposed);
        if (area.get_width() > 0 && area.get_height() > 0)
            PaintArea(cr, area);
    }

    PaintComposition(cr, Intersect(quadrants[3], exposed), composed);
    PaintFocus(Intersect(quadrants[3], exposed));

    if (markerY >= 0) {
        cr->set_source_rgb(1, 0, 0);
        cr->set_line_width(2);
        cr->move_to(0, markerY);
        cr->line_to(
            std::min(width, geometry_.ColLeft(ColCount - 1) + geometry_.ColWidth(ColCount - 1)),
            markerY);
        cr->stroke();
    }
}

void GridPainter::PaintArea(const Cairo::RefPtr<Cairo::Context> &cr, const Gdk::Rectangle &area) {
    const int firstCol = geometry_.ColAt(area.get_x());
    const int firstRow = geometry_.RowAt(area.get_y());
    if (firstCol < 0 || firstRow < 0)
        return;
    int lastCol = geometry_.ColAt(area.get_x() + area.get_width() - 1);
    int lastRow = geometry_.RowAt(area.get_y() + area.get_height() - 1);
    if (lastCol < 0)
        lastCol = ColCount - 1;
    if (lastRow < 0)
        lastRow = geometry_.RowCount() - 1;
    const Span cols{firstCol, lastCol};
    const Span rows{firstRow, lastRow};

    cr->save();
    cr->rectangle(area.get_x(), area.get_y(), area.get_width(), area.get_height());
    cr->clip();
    PaintBackgrounds(cr, area, cols, rows);
    PaintTexts(cr, cols, rows);
    PaintLines(cr, cols, rows);
    cr->restore();
}

void GridPainter::PaintFocus(const Gdk::Rectangle &area) {
    const int col = table_.Col();
    const int row = table_.Row();
    if (!widget_.has_focus() || col < FixedCols || row < FixedRows || area.get_width() <= 0 ||
        area.get_height() <= 0)
        return;
    // Inside the cell's lines, so the frame shows which column typing will edit.
    widget_.get_style()->paint_focus(widget_.get_window(), Gtk::STATE_SELECTED, area, widget_, "",
                                     geometry_.ColLeft(col), geometry_.RowTop(row),
                                     geometry_.ColWidth(col) - 1, geometry_.RowHeight() - 1);
}

void GridPainter::PaintComposition(const Cairo::RefPtr<Cairo::Context> &cr,
                                   const Gdk::Rectangle &area, const Composition &composed) {
    const int col = table_.Col();
    const int row = table_.Row();
    if (composed.Empty() || col < FixedCols || row < FixedRows || area.get_width() <= 0 ||
        area.get_height() <= 0)
        return;
    // Drawn as the cell editor draws it: the text on the editor's white,
    // with the input method's underlines and its caret.
    const int x = geometry_.ColLeft(col);
    const int y = geometry_.RowTop(row);
    const int width = geometry_.ColWidth(col) - 1;
    const int height = geometry_.RowHeight() - 1;
    Glib::RefPtr<Pango::Layout> layout = widget_.create_pango_layout(composed.Text);
    layout->set_single_paragraph_mode(true);
    if (composed.Attributes)
        pango_layout_set_attributes(layout->gobj(), composed.Attributes.get());
    int textWidth = 0;
    int textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    const int textX = x + TextMargin;
    const int textY = y + (height + 1 - textHeight) / 2;
    cr->save();
    cr->rectangle(area.get_x(), area.get_y(), area.get_width(), area.get_height());
    cr->clip();
    cr->rectangle(x, y, width, height);
    cr->clip();
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    SetColor(cr, widget_.get_style()->get_text(Gtk::STATE_NORMAL));
    cr->move_to(textX, textY);
    layout->show_in_cairo_context(cr);
    const Pango::Rectangle caret = layout->get_cursor_strong_pos(composed.CursorIndex);
    cr->set_line_width(1);
    cr->move_to(textX + PANGO_PIXELS(caret.get_x()) + 0.5, textY + PANGO_PIXELS(caret.get_y()));
    cr->rel_line_to(0, PANGO_PIXELS(caret.get_height()));
    cr->stroke();
    cr->restore();
}

bool GridPainter::IsSelected(int col, int row) const {
    // Whole rows are selected, whatever columns the selection rectangle names.
    const GridRect selection = table_.Selection();
    return col >= FixedCols && row >= FixedRows && row >= selection.Top && row <= selection.Bottom;
}

void GridPainter::PaintBackgrounds(const Cairo::RefPtr<Cairo::Context> &cr,
                                   const Gdk::Rectangle &area, Span cols, Span rows) {
    Glib::RefPtr<Gtk::Style> style = widget_.get_style();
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
                style->paint_box(widget_.get_window(), down ? Gtk::STATE_ACTIVE : Gtk::STATE_NORMAL,
                                 down ? Gtk::SHADOW_IN : Gtk::SHADOW_OUT, area, widget_, "button",
                                 x, y, width, height);
                continue;
            }
            if (IsSelected(col, row))
                SetColor(cr, style->get_base(Gtk::STATE_SELECTED));
            else
                cr->set_source_rgb(1, 1, 1);
            cr->rectangle(x, y, width, height);
            cr->fill();
        }
    }
}

void GridPainter::PaintTexts(const Cairo::RefPtr<Cairo::Context> &cr, Span cols, Span rows) {
    Glib::RefPtr<Gtk::Style> style = widget_.get_style();
    Glib::RefPtr<Pango::Layout> layout = widget_.create_pango_layout("");
    // A line break inside a cell shows as a glyph and keeps the row one line high.
    layout->set_single_paragraph_mode(true);
    const int height = geometry_.RowHeight();
    for (int row = rows.First; row <= rows.Last; ++row) {
        const int y = geometry_.RowTop(row);
        for (int col = cols.First; col <= cols.Last; ++col) {
            const std::string_view text = table_.Cells(col, row);
            if (text.empty())
                continue;
            const int x = geometry_.ColLeft(col);
            const int width = geometry_.ColWidth(col);
            layout->set_text(ShownCellText(text));
            int textWidth = 0;
            int textHeight = 0;
            layout->get_pixel_size(textWidth, textHeight);
            if (col < FixedCols || row < FixedRows)
                SetColor(cr, style->get_fg(Gtk::STATE_NORMAL));
            else if (IsSelected(col, row))
                SetColor(cr, style->get_text(Gtk::STATE_SELECTED));
            else
                SetColor(cr, style->get_text(Gtk::STATE_NORMAL));
            cr->save();
            cr->rectangle(x, y, width - 1, height - 1);
            cr->clip();
            cr->move_to(x + TextMargin, y + (height - textHeight) / 2);
            layout->show_in_cairo_context(cr);
            cr->restore();
        }
    }
}

void GridPainter::PaintLines(const Cairo::RefPtr<Cairo::Context> &cr, Span cols, Span rows) {
    Glib::RefPtr<Gtk::Style> style = widget_.get_style();
    const int height = geometry_.RowHeight();
    const bool fixedRows = rows.Last < FixedRows;
    const bool fixedCols = cols.Last < FixedCols;
    // Lines between fixed cells are darker, so the pinned part reads as a frame.
    if (fixedRows || fixedCols)
        SetColor(cr, style->get_dark(Gtk::STATE_NORMAL));
    else
        cr->set_source_rgb(0.75, 0.75, 0.75);
    cr->set_line_width(1);
    const double top = geometry_.RowTop(rows.First);
    const double bottom = geometry_.RowTop(rows.Last) + height;
    const double left = geometry_.ColLeft(cols.First);
    const double right = geometry_.ColLeft(cols.Last) + geometry_.ColWidth(cols.Last);
    // Each cell owns the line along its right and bottom edge.
    for (int col = cols.First; col <= cols.Last; ++col) {
        const double x = geometry_.ColLeft(col) + geometry_.ColWidth(col) - 0.5;
        cr->move_to(x, top);
        cr->line_to(x, bottom);
    }
    for (int row = rows.First; row <= rows.Last; ++row) {
        const double y = geometry_.RowTop(row) + height - 0.5;
        cr->move_to(left, y);
        cr->line_to(right, y);
    }
    cr->stroke();
}
