#pragma once

#include "ui/grid/GridGeometry.h"

// Column 0 is 30 wide, the data columns 50 each (400 in all); rows are 20 high.
// The view shows the fixed parts plus 200 x 100 pixels of data: the caption
// row and five data rows.
inline GridGeometry SmallGeometry(int rowCount) {
    GridGeometry geometry;
    geometry.SetColWidths({30, 50, 50, 50, 50, 50, 50, 50, 50});
    geometry.SetRowHeight(20);
    geometry.SetRowCount(rowCount);
    geometry.SetViewSize(230, 120);
    return geometry;
}
