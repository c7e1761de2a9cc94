/*
 * Checks the arithmetic that turns pixels into cells and back for a grid whose caption row and
 * number column stay put while the data scrolls. The small geometry used by most tests has a 30
 * pixel number column, 50 pixel data columns and 20 pixel rows, seen through a view of 230 by 120
 * pixels.
 */
#include <gtest/gtest.h>

#include "SmallGeometry.h"
#include "ui/grid/GridGeometry.h"

namespace {

TEST(GridGeometryTest, ExtentsAndScrollLimits) {
    const GridGeometry geometry = SmallGeometry(11);
    // Eight data columns of 50 make 400 and ten data rows of 20 make 200. The scroll limits are
    // what exceeds the page: 400 - 200 and 200 - 100.
    EXPECT_EQ(geometry.ScrollableWidth(), 400);
    EXPECT_EQ(geometry.ScrollableHeight(), 200);
    EXPECT_EQ(geometry.PageWidth(), 200);
    EXPECT_EQ(geometry.PageHeight(), 100);
    EXPECT_EQ(geometry.MaxScrollX(), 200);
    EXPECT_EQ(geometry.MaxScrollY(), 100);
    EXPECT_EQ(geometry.PageRows(), 5);
}

TEST(GridGeometryTest, HitTestingKeepsTheFixedPartsInPlace) {
    GridGeometry geometry = SmallGeometry(11);
    geometry.SetScroll(45, 30);
    struct Case {
        int X;
        int Y;
        CellPos Cell;
    };
    // Scrolling counts in the data area alone. At x = 35 the offset is 35 - 30 + 45 = 50, the
    // start of column 2, while x = 34 gives 49 and column 1. A negative coordinate yields -1 on
    // its own axis and leaves the other one valid.
    const Case cases[] = {
        {0, 0, {0, 0}},     {29, 19, {0, 0}}, {30, 0, {1, 0}},  {34, 0, {1, 0}},
        {35, 0, {2, 0}},    {0, 20, {0, 2}},  {0, 29, {0, 2}},  {0, 30, {0, 3}},
        {229, 119, {5, 7}}, {-1, 5, {-1, 0}}, {5, -1, {0, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        EXPECT_EQ(geometry.CellAt(c.X, c.Y), c.Cell);
    }
    EXPECT_EQ(geometry.ColLeft(0), 0);
    EXPECT_EQ(geometry.ColLeft(2), 35);
    EXPECT_EQ(geometry.RowTop(0), 0);
    EXPECT_EQ(geometry.RowTop(3), 30);
}

TEST(GridGeometryTest, PointsBeyondTheLastCellHitNothing) {
    GridGeometry geometry;
    geometry.SetColWidths({30, 50, 50, 50, 50, 50, 50, 50, 50});
    geometry.SetRowHeight(20);
    geometry.SetRowCount(3);
    geometry.SetViewSize(1000, 1000);
    // The columns end at 30 + 8 * 50 = 430 and the rows at 3 * 20 = 60; the end itself is already
    // outside.
    EXPECT_EQ(geometry.ColAt(430), -1);
    EXPECT_EQ(geometry.ColAt(429), 8);
    EXPECT_EQ(geometry.RowAt(60), -1);
    EXPECT_EQ(geometry.RowAt(59), 2);
}

TEST(GridGeometryTest, ScrollIsClampedToTheExtent) {
    GridGeometry geometry = SmallGeometry(11);
    geometry.SetScroll(1000, 1000);
    EXPECT_EQ(geometry.ScrollX(), 200);
    EXPECT_EQ(geometry.ScrollY(), 100);
    // A larger view lowers the limits to 0 and must pull the existing scroll back with them.
    geometry.SetViewSize(2000, 2000);
    EXPECT_EQ(geometry.ScrollX(), 0);
    EXPECT_EQ(geometry.ScrollY(), 0);
    geometry.SetScroll(-5, -5);
    EXPECT_EQ(geometry.ScrollY(), 0);
}

TEST(GridGeometryTest, ScrollToShowMovesJustEnough) {
    GridGeometry geometry = SmallGeometry(11);
    geometry.ScrollToShow(1, 7); // rows 1..5 shown; row 7 must end at the bottom
    // Row 7 ends at 20 + 7 * 20 = 160, which is 40 below the view's height of 120.
    EXPECT_EQ(geometry.ScrollY(), 40);
    EXPECT_EQ(geometry.RowTop(7) + 20, 120);
    geometry.ScrollToShow(1, 4); // already shown: nothing moves
    EXPECT_EQ(geometry.ScrollY(), 40);
    geometry.ScrollToShow(1, 1);
    EXPECT_EQ(geometry.ScrollY(), 0);
    geometry.ScrollToShow(6, 1);
    // Column 6 ends at 30 + 6 * 50 = 330, which is 100 past the view's width of 230. Going back to
    // column 2 then scrolls just until its left edge meets the number column.
    EXPECT_EQ(geometry.ScrollX(), 100);
    EXPECT_EQ(geometry.ColLeft(6) + 50, 230);
    geometry.ScrollToShow(2, 1);
    EXPECT_EQ(geometry.ScrollX(), 50);
    EXPECT_EQ(geometry.ColLeft(2), 30);
}

TEST(GridGeometryTest, DataCellNearClampsPointsOutsideTheDataArea) {
    GridGeometry geometry = SmallGeometry(11);
    EXPECT_EQ(geometry.DataCellNear(0, 0), (CellPos{1, 1}));
    EXPECT_EQ(geometry.DataCellNear(5000, 5000), (CellPos{8, 10}));
    EXPECT_EQ(geometry.DataCellNear(100, 70), (CellPos{2, 3}));
    // Without data rows there is no cell to clamp to, so the default position comes back.
    EXPECT_EQ(SmallGeometry(1).DataCellNear(100, 70), (CellPos{}));
}

TEST(GridGeometryTest, AMillionRowsAreFoundByArithmetic) {
    GridGeometry geometry = SmallGeometry(1000001);
    geometry.ScrollToShow(1, 1000000);
    EXPECT_EQ(geometry.ScrollY(), geometry.MaxScrollY());
    // The largest scroll is 20,000,000 - 100 = 19,999,900. The lowest pixel then lies at 119 - 20
    // + 19,999,900 = 19,999,999 in the data, the last pixel of row 1,000,000.
    EXPECT_EQ(geometry.RowAt(119), 1000000);
    EXPECT_EQ(geometry.RowTop(1000000), 100);
}

} // namespace
