/*
 * Decides whether a press on a fixed cell becomes a click or a row drag: Begin, then Track on each
 * motion, then Finish or Cancel.
 */
#include "ui/grid/HeaderPress.h"

#include <cstdlib>

void HeaderPress::Begin(CellPos cell, int y, int rowCount) {
    cell_ = cell;
    pressY_ = y;
    draggable_ = cell.Col == 0 && cell.Row >= FixedRows && cell.Row < rowCount;
    active_ = true;
    dragging_ = false;
}

bool HeaderPress::Track(int y) {
    if (!active_ || dragging_ || !draggable_)
        return false;
    // With a threshold of 3, moving 3 pixels is still a click and 4 starts the drag.
    dragging_ = std::abs(y - pressY_) > DragThreshold;
    return dragging_;
}

std::optional<HeaderClick> HeaderPress::Finish(CellPos over) {
    const bool wasActive = active_;
    const bool dragged = dragging_;
    // Clears only the flags; cell_ stays valid for the tests below.
    Cancel();
    if (!wasActive || dragged)
        return std::nullopt;
    // The release may be in another row of the same column.
    if (cell_.Row == 0 && cell_.Col > 0 && over.Col == cell_.Col)
        return HeaderClick{true, cell_.Col};
    if (cell_ == CellPos{0, 0} && over == cell_)
        return HeaderClick{true, 0};
    if (cell_.Col == 0 && cell_.Row >= FixedRows && over == cell_)
        return HeaderClick{false, cell_.Row};
    return std::nullopt;
}
