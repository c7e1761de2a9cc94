/*
 * Turns pointer events into PointerIntent values that the grid carries out; nothing here scrolls,
 * edits or redraws by itself. Press starts a gesture, held either in header_ for a fixed cell or
 * in selecting_ for data cells, Motion and Tick carry it on, and Release or Cancel ends it. Motion
 * also stores the pointer position, from which Tick works while no new events arrive.
 */
#include "ui/grid/GridPointer.h"

#include <algorithm>
#include <cmath>

PointerIntent GridPointer::Press(int x, int y, bool extend, CellPos current, int rowCount) {
    const CellPos cell = geometry_.CellAt(x, y);
    if (cell.Col < 0 || cell.Row < 0)
        return {};
    if (cell.Col < FixedCols || cell.Row < FixedRows) {
        header_.Begin(cell, y, rowCount);
        return {.Redraw = true};
    }
    PointerIntent intent{.MoveCurrentTo = cell, .ExtendSelection = extend};
    // A press that opens the editor starts no selection, so moving on with the button held does
    // nothing.
    if (cell == current && !extend)
        intent.OpenEditor = true;
    else
        selecting_ = true;
    return intent;
}

PointerIntent GridPointer::Motion(int x, int y, bool leftHeld, CellPos current) {
    PointerIntent intent;
    if (header_.Active()) {
        // Track is true only on the motion that starts the drag, so Dragging has to be asked as
        // well for those that follow. Until then the press may still become a click.
        if (!header_.Track(y) && !header_.Dragging())
            return {};
        intent = FollowRowDrag(y);
    } else if (selecting_ && leftHeld) {
        intent = FollowSelection(x, y, current);
    } else {
        return {};
    }
    pointerX_ = x;
    pointerY_ = y;
    intent.KeepScrolling = OutsideVisibleRows(y);
    return intent;
}

PointerIntent GridPointer::Release(int x, int y) {
    selecting_ = false;
    if (header_.Dragging()) {
        const RowMove move{header_.DraggedRow(), DropRow(geometry_, y)};
        header_.Cancel();
        dropRow_ = -1;
        return {.MoveRow = move, .Redraw = true};
    }
    return {.Redraw = true, .Click = header_.Finish(geometry_.CellAt(x, y))};
}

PointerIntent GridPointer::Tick(CellPos current) {
    // The empty intent has KeepScrolling false, which ends the grid's timer.
    if (!OutsideVisibleRows(pointerY_))
        return {};
    PointerIntent intent;
    if (header_.Dragging())
        intent = FollowRowDrag(pointerY_);
    else if (selecting_)
        intent = FollowSelection(pointerX_, pointerY_, current);
    else
        return {};
    // Set even when the current cell did not move, so the ticks last until the pointer returns or
    // the gesture ends.
    intent.KeepScrolling = true;
    return intent;
}

// A page of 400 pixels gives a step of 54; the lower bound of 1 keeps the wheel working in a tiny
// view.
PointerIntent GridPointer::Wheel(WheelDirection direction) const {
    // The step GTK's own scrolled windows take, so the wheel feels the same here.
    const int vertical = static_cast<int>(std::pow(std::max(1, geometry_.PageHeight()), 2.0 / 3.0));
    const int horizontal =
        static_cast<int>(std::pow(std::max(1, geometry_.PageWidth()), 2.0 / 3.0));
    switch (direction) {
    case WheelDirection::Up:
        return {.ScrollY = -vertical};
    case WheelDirection::Down:
        return {.ScrollY = vertical};
    case WheelDirection::Left:
        return {.ScrollX = -horizontal};
    case WheelDirection::Right:
        return {.ScrollX = horizontal};
    }
    return {};
}

void GridPointer::Cancel() {
    selecting_ = false;
    header_.Cancel();
    dropRow_ = -1;
}

PointerIntent GridPointer::FollowSelection(int x, int y, CellPos current) const {
    // No scroll is asked for: the grid brings the cell into view when it moves there.
    const CellPos cell = geometry_.DataCellNear(x, y);
    if (cell.Row < 0 || cell == current)
        return {};
    return {.MoveCurrentTo = cell, .ExtendSelection = true};
}

PointerIntent GridPointer::FollowRowDrag(int y) {
    PointerIntent intent{.Redraw = true};
    if (y < geometry_.RowHeight())
        intent.ScrollY = -geometry_.RowHeight();
    else if (y >= geometry_.ViewHeight())
        intent.ScrollY = geometry_.RowHeight();
    // The drop row is found among the rows as they will be after the scroll.
    GridGeometry scrolled = geometry_;
    // Done on a copy, because the grid applies the real scroll only after this returns.
    scrolled.SetScroll(scrolled.ScrollX(), scrolled.ScrollY() + intent.ScrollY);
    dropRow_ = DropRow(scrolled, y);
    return intent;
}

bool GridPointer::OutsideVisibleRows(int y) const {
    return y < geometry_.RowHeight() || y >= geometry_.ViewHeight();
}

int GridPointer::DropRow(const GridGeometry &geometry, int y) const {
    // Out of the visible rows the drop goes to the nearest row still shown.
    const int shownY = std::clamp(y, geometry.RowHeight(), std::max(0, geometry.ViewHeight() - 1));
    return geometry.DataCellNear(geometry.ColWidth(0), shownY).Row;
}

int GridPointer::DropMarkerY() const {
    if (!header_.Dragging() || dropRow_ < 0)
        return -1;
    const int from = header_.DraggedRow();
    const int top = geometry_.RowTop(dropRow_);
    // A row dragged down is marked at the lower edge of the drop row, one dragged up at the upper
    // edge. From row 2 to row 5, with row 5's top at 120 and a height of 20, the marker is at 140.
    const int y = dropRow_ > from ? top + geometry_.RowHeight() : top;
    return std::max(y, geometry_.RowHeight());
}
