#pragma once

#include <optional>

#include "ui/grid/GridGeometry.h"

struct HeaderClick {
    bool IsColumn = false;
    int Index = 0;
    bool operator==(const HeaderClick &) const = default;
};

// A left-button press on a fixed cell, followed until its release: it ends
// either as a header click or, for a data row's number cell moved far enough
// up or down, as a row drag.
class HeaderPress {
  public:
    static constexpr int DragThreshold = 3;

    void Begin(CellPos cell, int y, int rowCount);
    bool Active() const { return active_; }
    // Follows the pointer; true on the motion that starts the row drag.
    bool Track(int y);
    bool Dragging() const { return dragging_; }
    int DraggedRow() const { return cell_.Row; }
    // The cell shown pressed: held down and not (yet) dragged.
    CellPos PressedCell() const { return active_ && !dragging_ ? cell_ : CellPos{}; }
    // The click to report for a release over the cell `over`, if any. Ends the press.
    std::optional<HeaderClick> Finish(CellPos over);
    void Cancel() { active_ = dragging_ = false; }

  private:
    CellPos cell_;
    int pressY_ = 0;
    bool draggable_ = false;
    bool active_ = false;
    bool dragging_ = false;
};
