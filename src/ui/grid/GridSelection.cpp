/*
 * Keeps a current cell and an anchor row, and derives the selected rows as the span between the
 * two, whichever is higher.
 */
#include "ui/grid/GridSelection.h"

#include <algorithm>

GridSelection::GridSelection(int rowCount)
    : rowCount_(rowCount), row_(rowCount > FixedRows ? FixedRows : 0), anchor_(row_) {}

RowRange GridSelection::Rows() const {
    return {std::min(anchor_, row_), std::max(anchor_, row_)};
}

void GridSelection::MoveTo(int col, int row, bool extend) {
    col_ = col;
    row_ = row;
    if (!extend)
        anchor_ = row;
}

void GridSelection::SelectCurrentCell() {
    anchor_ = row_;
}

void GridSelection::FitRowCount(int rowCount) {
    if (rowCount == rowCount_)
        return;
    if (rowCount_ <= FixedRows && rowCount > FixedRows)
        row_ = FixedRows;
    row_ = std::min(row_, rowCount - 1);
    anchor_ = row_;
    rowCount_ = rowCount;
}

void GridSelection::FollowMovedRow(int from, int to) {
    if (from == to)
        return;
    // Moving row 2 to 5 takes a current row 2 to 5 and a current row 4 to 3; moving row 5 to 2
    // takes a current row 4 to 5.
    if (row_ == from)
        row_ = to;
    else if (from < to && row_ > from && row_ <= to)
        --row_;
    else if (to < from && row_ >= to && row_ < from)
        ++row_;
    anchor_ = row_;
}

bool GridSelection::CurrentCellEditable() const {
    return rowCount_ > FixedRows && col_ >= FixedCols && row_ >= FixedRows;
}
