#pragma once

#include <array>

#include "table/HoldingsTable.h"

struct CellPos {
    int Col = -1;
    int Row = -1;
    bool operator==(const CellPos &) const = default;
};

// Where every cell of the grid lies on the widget, with the caption row and
// the number column pinned while the rest scrolls by pixels. All rows share
// one height, so rows are found by arithmetic; columns by prefix sums. Every
// answer costs the same whatever the row count.
class GridGeometry {
  public:
    void SetColWidths(const std::array<int, ColCount> &widths);
    void SetRowHeight(int height) { rowHeight_ = height; }
    void SetRowCount(int rows) { rowCount_ = rows; }
    // The size of the drawing area; clamps the scroll position to it.
    void SetViewSize(int width, int height);
    // Clamped to the scrollable extent.
    void SetScroll(int x, int y);

    int RowHeight() const { return rowHeight_; }
    int RowCount() const { return rowCount_; }
    int ColWidth(int col) const { return left_[col + 1] - left_[col]; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }

    // Extent of the part that scrolls (everything but the fixed row and
    // column) and the part of the view that shows it.
    int ScrollableWidth() const { return left_[ColCount] - left_[FixedCols]; }
    int ScrollableHeight() const { return (rowCount_ - FixedRows) * rowHeight_; }
    int PageWidth() const;
    int PageHeight() const;
    int MaxScrollX() const;
    int MaxScrollY() const;
    // Rows that a page key moves by: the whole rows that fit the page, at least one.
    int PageRows() const;

    // Widget coordinates of a cell's top left corner.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    // The cell under a widget point; -1 for a coordinate beyond the last cell.
    int ColAt(int x) const;
    int RowAt(int y) const;
    CellPos CellAt(int x, int y) const { return {ColAt(x), RowAt(y)}; }
    // The data cell nearest to a point, for pointer gestures that may leave
    // the visible rows; {-1, -1} when the table has no data row.
    CellPos DataCellNear(int x, int y) const;

    // Scrolls just enough to show the whole cell (as much of it as fits).
    void ScrollToShow(int col, int row);

  private:
    std::array<int, ColCount + 1> left_{}; // content x of each column's left edge
    int rowHeight_ = 1;
    int rowCount_ = 1;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
};
