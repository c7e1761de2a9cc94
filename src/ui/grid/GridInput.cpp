// Pointer and keyboard handling of the grid.
#include <algorithm>
#include <cmath>

#include "ui/grid/StringGrid.h"

namespace {

constexpr guint LeftButton = 1;

bool ShiftHeld(guint state) {
    return (state & GDK_SHIFT_MASK) != 0;
}

} // namespace

bool TStringGrid::OnButtonPress(GdkEventButton *event) {
    // The second press of a double click already arrived as a press of its own.
    if (event->type != GDK_BUTTON_PRESS || event->button != LeftButton)
        return false;
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    // Closed here rather than on the entry's focus-out: a window that is not
    // the active one gets no focus events.
    CloseEditor();
    canvas_.grab_focus();
    const CellPos cell = geometry_.CellAt(x, y);
    if (cell.Col < 0 || cell.Row < 0)
        return true;
    if (cell.Col < FixedCols || cell.Row < FixedRows) {
        headerPress_.Begin(cell, y, table_.RowCount());
        canvas_.queue_draw();
        return true;
    }
    const bool extend = ShiftHeld(event->state);
    const bool wasCurrent = cell == CellPos{table_.Col(), table_.Row()};
    MoveCurrent(cell.Col, cell.Row, extend);
    if (wasCurrent && !extend) {
        OpenEditor(EditStart::CaretAtEnd);
        return true;
    }
    selecting_ = true;
    return true;
}

bool TStringGrid::OnMotion(GdkEventMotion *event) {
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    if (headerPress_.Active()) {
        if (headerPress_.Track(y) || headerPress_.Dragging()) {
            FollowRowDrag(y);
            KeepScrollingWhileOutside(x, y);
        }
        return true;
    }
    if (selecting_ && (event->state & GDK_BUTTON1_MASK) != 0) {
        FollowSelectionDrag(x, y);
        KeepScrollingWhileOutside(x, y);
    }
    return true;
}

bool TStringGrid::OnButtonRelease(GdkEventButton *event) {
    if (event->button != LeftButton)
        return false;
    selecting_ = false;
    autoScroll_.disconnect();
    const int x = static_cast<int>(event->x);
    const int y = static_cast<int>(event->y);
    if (headerPress_.Dragging()) {
        const int from = headerPress_.DraggedRow();
        const int to = DropRow(y);
        headerPress_.Cancel();
        dropRow_ = -1;
        table_.MoveRow(from, to);
        canvas_.queue_draw();
        accessible_.Sync();
        return true;
    }
    const auto click = headerPress_.Finish(geometry_.CellAt(x, y));
    canvas_.queue_draw();
    if (click)
        headerClick_.emit(click->IsColumn, click->Index);
    return true;
}

bool TStringGrid::OnScroll(GdkEventScroll *event) {
    // The step GTK's own scrolled windows take, so the wheel feels the same here.
    const int vertical = static_cast<int>(std::pow(std::max(1, geometry_.PageHeight()), 2.0 / 3.0));
    const int horizontal =
        static_cast<int>(std::pow(std::max(1, geometry_.PageWidth()), 2.0 / 3.0));
    switch (event->direction) {
    case GDK_SCROLL_UP:
        ScrollBy(0, -vertical);
        break;
    case GDK_SCROLL_DOWN:
        ScrollBy(0, vertical);
        break;
    case GDK_SCROLL_LEFT:
        ScrollBy(-horizontal, 0);
        break;
    case GDK_SCROLL_RIGHT:
        ScrollBy(horizontal, 0);
        break;
    }
    return true;
}

bool TStringGrid::OnKeyPress(GdkEventKey *event) {
    // Keys the open editor left alone bubble up to here; they are its business.
    if (editor_.IsOpen())
        return false;
    const GridKey key = ClassifyKey(event->keyval);
    switch (key) {
    case GridKey::Tab:
    case GridKey::Escape:
        return false;
    case GridKey::Enter:
        OpenEditor(EditStart::SelectAll);
        return true;
    case GridKey::F2:
        OpenEditor(EditStart::CaretAtEnd);
        return true;
    case GridKey::Delete:
        if (CanEdit()) {
            table_.SetCell(table_.Col(), table_.Row(), "");
            canvas_.queue_draw();
            accessible_.Sync();
        }
        return true;
    case GridKey::Other:
        break;
    default:
        return Navigate(key, ShiftHeld(event->state));
    }
    if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        return false;
    // A key with a printable character of any script starts the editor.
    const gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (character == 0 || !g_unichar_isprint(character))
        return false;
    if (!CanEdit())
        return true;
    // The key itself goes on to the empty editor, whose input method either
    // inserts its character or, as a Japanese input method does, begins a
    // composition with it.
    OpenEditorForTyping();
    gtk_widget_event(GTK_WIDGET(editor_.Widget().gobj()), reinterpret_cast<GdkEvent *>(event));
    return true;
}

bool TStringGrid::Navigate(GridKey key, bool extend) {
    const int target = NavigationTarget(key, table_.Row(), table_.RowCount(), geometry_.PageRows());
    if (target >= 0)
        MoveCurrent(table_.Col(), target, extend);
    canvas_.queue_draw();
    return true;
}

bool TStringGrid::OnEditorKeyPress(GdkEventKey *event) {
    const GridKey key = ClassifyKey(event->keyval);
    switch (key) {
    case GridKey::Escape:
        editor_.Cancel();
        canvas_.grab_focus();
        canvas_.queue_draw();
        return true;
    case GridKey::Enter:
        CloseEditor();
        return true;
    case GridKey::Up:
    case GridKey::Down:
    case GridKey::PageUp:
    case GridKey::PageDown:
        CloseEditor();
        return Navigate(key, ShiftHeld(event->state));
    case GridKey::Tab:
        // Back to the grid, from where the window's focus chain goes on.
        CloseEditor();
        return false;
    default:
        return false;
    }
}

bool TStringGrid::OnEditorFocusOut(GdkEventFocus *) {
    // A window that merely stops being the active one keeps its focus widget;
    // the editor stays open for the user's return.
    Gtk::Widget *toplevel = get_toplevel();
    auto *window = dynamic_cast<Gtk::Window *>(toplevel);
    if (window != nullptr && window->get_focus() == &editor_.Widget())
        return false;
    editor_.Close();
    canvas_.queue_draw();
    return false;
}

void TStringGrid::FollowSelectionDrag(int x, int y) {
    const CellPos cell = geometry_.DataCellNear(x, y);
    if (cell.Row < 0)
        return;
    if (!(cell == CellPos{table_.Col(), table_.Row()}))
        MoveCurrent(cell.Col, cell.Row, true);
}

void TStringGrid::FollowRowDrag(int y) {
    AutoScrollRows(y);
    dropRow_ = DropRow(y);
    canvas_.queue_draw();
}

bool TStringGrid::OutsideVisibleRows(int y) const {
    return y < geometry_.RowHeight() || y >= geometry_.ViewHeight();
}

void TStringGrid::AutoScrollRows(int y) {
    if (y < geometry_.RowHeight())
        ScrollBy(0, -geometry_.RowHeight());
    else if (y >= geometry_.ViewHeight())
        ScrollBy(0, geometry_.RowHeight());
}

void TStringGrid::KeepScrollingWhileOutside(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    constexpr unsigned TickMilliseconds = 50;
    if (OutsideVisibleRows(y) && !autoScroll_.connected())
        autoScroll_ = Glib::signal_timeout().connect(Guarded(&TStringGrid::OnAutoScrollTick, false),
                                                     TickMilliseconds);
}

bool TStringGrid::OnAutoScrollTick() {
    if (!OutsideVisibleRows(pointerY_))
        return false;
    if (headerPress_.Dragging())
        FollowRowDrag(pointerY_);
    else if (selecting_)
        FollowSelectionDrag(pointerX_, pointerY_);
    else
        return false;
    return true;
}

bool TStringGrid::OnFocusChange(GdkEventFocus *) {
    // The focus frame around the current cell comes and goes with the focus.
    canvas_.queue_draw();
    return false;
}

int TStringGrid::DropRow(int y) const {
    // Out of the visible rows the drop goes to the nearest row still shown.
    const int shownY =
        std::clamp(y, geometry_.RowHeight(), std::max(0, geometry_.ViewHeight() - 1));
    return geometry_.DataCellNear(geometry_.ColWidth(0), shownY).Row;
}

int TStringGrid::DropMarkerY() const {
    if (!headerPress_.Dragging() || dropRow_ < 0)
        return -1;
    const int from = headerPress_.DraggedRow();
    const int top = geometry_.RowTop(dropRow_);
    const int y = dropRow_ > from ? top + geometry_.RowHeight() : top;
    return std::max(y, geometry_.RowHeight());
}
