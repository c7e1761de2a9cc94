/*
 * Keeps the column edges, row height and scroll position and turns cells into widget coordinates
 * and back. Changes of widths and view size, like ScrollToShow, end in SetScroll, which clamps the
 * position to the new extent. Row height and row count are stored without that step, so the
 * position is fitted to them once one of these calls follows.
 */
#include "ui/grid/GridGeometry.h"

#include <algorithm>

void GridGeometry::SetColWidths(const std::array<int, ColCount> &widths) {
    left_[0] = 0;
    // A negative width counts as 0, so the edges never descend, which the binary searches rely on.
    for (int c = 0; c < ColCount; ++c)
        left_[c + 1] = left_[c] + std::max(0, widths[c]);
    SetScroll(scrollX_, scrollY_);
}

void GridGeometry::SetViewSize(int width, int height) {
    viewWidth_ = std::max(0, width);
    viewHeight_ = std::max(0, height);
    SetScroll(scrollX_, scrollY_);
}

void GridGeometry::SetScroll(int x, int y) {
    scrollX_ = std::clamp(x, 0, MaxScrollX());
    scrollY_ = std::clamp(y, 0, MaxScrollY());
}

int GridGeometry::PageWidth() const {
    return std::max(0, viewWidth_ - left_[FixedCols]);
}

int GridGeometry::PageHeight() const {
    return std::max(0, viewHeight_ - FixedRows * rowHeight_);
}

int GridGeometry::MaxScrollX() const {
    return std::max(0, ScrollableWidth() - PageWidth());
}

int GridGeometry::MaxScrollY() const {
    return std::max(0, ScrollableHeight() - PageHeight());
}

int GridGeometry::PageRows() const {
    return std::max(1, PageHeight() / rowHeight_);
}

int GridGeometry::ColLeft(int col) const {
    return col < FixedCols ? left_[col] : left_[col] - scrollX_;
}

int GridGeometry::RowTop(int row) const {
    return row < FixedRows ? row * rowHeight_ : row * rowHeight_ - scrollY_;
}

int GridGeometry::ColAt(int x) const {
    if (x < 0)
        return -1;
    const int content = x < left_[FixedCols] ? x : x + scrollX_;
    // Finds the first edge right of the point and steps back one: with edges 0, 40, 140, content
    // 40 gives column 1. Past the last edge the result is ColCount, hence the check below.
    const auto after = std::upper_bound(left_.begin(), left_.end(), content);
    const int col = static_cast<int>(after - left_.begin()) - 1;
    return col < ColCount ? col : -1;
}

int GridGeometry::RowAt(int y) const {
    if (y < 0)
        return -1;
    const int fixedHeight = FixedRows * rowHeight_;
    const int row = y < fixedHeight ? y / rowHeight_ : (y + scrollY_) / rowHeight_;
    return row < rowCount_ ? row : -1;
}

CellPos GridGeometry::DataCellNear(int x, int y) const {
    if (rowCount_ <= FixedRows)
        return {};
    const int fixedWidth = left_[FixedCols];
    const int contentX = std::max(x, fixedWidth) + scrollX_;
    const auto after = std::upper_bound(left_.begin(), left_.end(), contentX);
    const int col =
        std::clamp(static_cast<int>(after - left_.begin()) - 1, FixedCols, ColCount - 1);
    const int contentY = std::max(y, FixedRows * rowHeight_) + scrollY_;
    const int row = std::clamp(contentY / rowHeight_, FixedRows, rowCount_ - 1);
    return {col, row};
}

void GridGeometry::ScrollToShow(int col, int row) {
    int x = scrollX_;
    if (col >= FixedCols) {
        const int left = left_[col] - left_[FixedCols];
        const int right = left_[col + 1] - left_[FixedCols];
        // The far edge is tried first and the near edge last, so a column wider than the page
        // shows its left side. With a page of 300, a position of 0 and a column from 250 to 350, x
        // becomes 50.
        if (right - x > PageWidth())
            x = right - PageWidth();
        if (left < x)
            x = left;
    }
    int y = scrollY_;
    if (row >= FixedRows) {
        const int top = (row - FixedRows) * rowHeight_;
        const int bottom = top + rowHeight_;
        if (bottom - y > PageHeight())
            y = bottom - PageHeight();
        if (top < y)
            y = top;
    }
    SetScroll(x, y);
}
