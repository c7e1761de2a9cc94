#pragma once

#include "table/HoldingsTable.h"
#include "ui/grid/ColumnFit.h"

// The grid's column widths in pixels. How wide a column shows is the grid's
// to know, as its current cell is: the table holds rows and texts only, and a
// fit hands its widths here.
class GridColumnWidths {
  public:
    // Every column as wide as defaultColWidth, the least a fit gives.
    explicit GridColumnWidths(int defaultColWidth) : defaultColWidth_(defaultColWidth) {
        colWidths_.fill(defaultColWidth);
    }

    int DefaultColWidth() const { return defaultColWidth_; }
    int ColWidths(int col) const { return colWidths_[col]; }
    const ColumnWidthList &All() const { return colWidths_; }
    void SetColWidth(int col, int width) { colWidths_[col] = width; }
    void SetColWidths(const ColumnWidthList &widths) { colWidths_ = widths; }

  private:
    int defaultColWidth_;
    ColumnWidthList colWidths_;
};
