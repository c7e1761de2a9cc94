#pragma once

#include <optional>

#include "ui/grid/GridGeometry.h"
#include "ui/grid/HeaderPress.h"

struct RowMove {
    int From = 0;
    int To = 0;
    bool operator==(const RowMove &) const = default;
};

// What the grid is to do about one pointer event, in this order: scroll by
// (ScrollX, ScrollY) pixels, move the current cell, open the editor with the
// caret at the end, move a row, redraw, report a header click. KeepScrolling
// asks for ticks while the pointer of a drag rests outside the visible rows;
// from Tick it says whether they go on.
struct PointerIntent {
    int ScrollX = 0;
    int ScrollY = 0;
    std::optional<CellPos> MoveCurrentTo = std::nullopt;
    bool ExtendSelection = false;
    bool OpenEditor = false;
    std::optional<RowMove> MoveRow = std::nullopt;
    bool Redraw = false;
    std::optional<HeaderClick> Click = std::nullopt;
    bool KeepScrolling = false;
    bool operator==(const PointerIntent &) const = default;
};

enum class WheelDirection { Up, Down, Left, Right };

// The grid's pointer gestures, with no display: a press on a data cell moves
// the current cell there, or opens the editor on the cell already current;
// dragging with the button held selects rows; a fixed cell pressed and
// released is a header click, a number cell dragged up or down moves its row;
// the wheel scrolls. A drag that leaves the visible rows scrolls them a row
// at a time, on every move and on every tick while the pointer rests there.
class GridPointer {
  public:
    explicit GridPointer(const GridGeometry &geometry) : geometry_(geometry) {}

    // The left button pressed (a single press) with the current cell and the
    // table's row count as they are.
    PointerIntent Press(int x, int y, bool extend, CellPos current, int rowCount);
    // leftHeld: the left button is down during the move.
    PointerIntent Motion(int x, int y, bool leftHeld, CellPos current);
    PointerIntent Release(int x, int y);
    // A tick of the auto-scroll while a drag rests outside the visible rows.
    PointerIntent Tick(CellPos current);
    PointerIntent Wheel(WheelDirection direction) const;
    // Drops the gesture under way, as after an error.
    void Cancel();

    // The fixed cell shown pressed, if any.
    CellPos PressedCell() const { return header_.PressedCell(); }
    // Where the red marker of a row drag goes, or -1 without one.
    int DropMarkerY() const;

  private:
    PointerIntent FollowSelection(int x, int y, CellPos current) const;
    PointerIntent FollowRowDrag(int y);
    bool OutsideVisibleRows(int y) const;
    int DropRow(const GridGeometry &geometry, int y) const;

    const GridGeometry &geometry_;
    HeaderPress header_;
    bool selecting_ = false;
    int dropRow_ = -1;
    // Last pointer position of a drag, for scrolling on while the pointer
    // rests outside the visible rows.
    int pointerX_ = 0;
    int pointerY_ = 0;
};
