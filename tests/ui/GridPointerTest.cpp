/*
 * Feeds pixel positions to a GridPointer and compares the PointerIntent that each call returns,
 * which says what the grid should do. The pointer changes neither the current cell nor the scroll
 * position itself, so the tests play the grid: they pass the current cell in and scroll the shared
 * geometry between calls. A gesture begins with Press, goes on through Motion and Tick, and ends
 * with Release or Cancel.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "SmallGeometry.h"
#include "ui/grid/GridPointer.h"

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of PointerIntent; inside the unnamed namespace below it would not be found.
void PrintTo(const PointerIntent &intent, std::ostream *out) {
    *out << "{scroll " << intent.ScrollX << "," << intent.ScrollY;
    if (intent.MoveCurrentTo)
        *out << (intent.ExtendSelection ? ", extend to " : ", move to ")
             << intent.MoveCurrentTo->Col << "," << intent.MoveCurrentTo->Row;
    if (intent.OpenEditor)
        *out << ", open the editor";
    if (intent.MoveRow)
        *out << ", move row " << intent.MoveRow->From << " to " << intent.MoveRow->To;
    if (intent.Redraw)
        *out << ", redraw";
    if (intent.Click)
        *out << ", click " << (intent.Click->IsColumn ? "column " : "row ") << intent.Click->Index;
    if (intent.KeepScrolling)
        *out << ", keep scrolling";
    *out << "}";
}

namespace {

// Twenty data rows, of which the view shows the first five (y 20 to 119).
constexpr int RowCount = 21;

// The middle of a cell on the unscrolled view.
int X(int col) {
    // The fixed column is 30 wide and the others 50, so X(3) is 30 + 100 + 25 = 155.
    return col == 0 ? 15 : 30 + 50 * (col - 1) + 25;
}
int Y(int row) {
    // Rows are 20 high, the caption row included, so Y(4) is 90.
    return 20 * row + 10;
}

class GridPointerTest : public testing::Test {
  protected:
    // Declared before pointer, which is built from it; the tests count on the pointer seeing later
    // changes to it.
    GridGeometry geometry = SmallGeometry(RowCount);
    GridPointer pointer{geometry};
    CellPos current{1, 1};

    PointerIntent Press(int col, int row, bool extend = false) {
        return pointer.Press(X(col), Y(row), extend, current, RowCount);
    }
};

TEST_F(GridPointerTest, APressOnADataCellMakesItCurrent) {
    EXPECT_EQ(Press(3, 4), (PointerIntent{.MoveCurrentTo = CellPos{3, 4}}));
    // The first press left current at 1,1, so 3,4 still counts as another cell.
    EXPECT_EQ(Press(3, 4, true),
              (PointerIntent{.MoveCurrentTo = CellPos{3, 4}, .ExtendSelection = true}));
}

TEST_F(GridPointerTest, APressOnTheCurrentCellOpensTheEditor) {
    EXPECT_EQ(Press(1, 1), (PointerIntent{.MoveCurrentTo = CellPos{1, 1}, .OpenEditor = true}));
    // With shift it extends the selection to the row instead.
    EXPECT_EQ(Press(1, 1, true),
              (PointerIntent{.MoveCurrentTo = CellPos{1, 1}, .ExtendSelection = true}));
}

TEST_F(GridPointerTest, APressBelowTheLastRowDoesNothing) {
    // Rows 1 and 2 remain and end at y 59, while Y(4) is 90.
    geometry.SetRowCount(3);
    EXPECT_EQ(pointer.Press(X(2), Y(4), false, current, 3), PointerIntent{});
    // The press began no gesture, so moving with the button held drags nothing. A release still
    // asks for a redraw.
    EXPECT_EQ(pointer.Motion(X(2), Y(1), true, current), PointerIntent{});
    EXPECT_EQ(pointer.Release(X(2), Y(1)), PointerIntent{.Redraw = true});
}

TEST_F(GridPointerTest, DraggingWithTheButtonHeldMovesTheCurrentCellAlong) {
    Press(2, 2);
    // Y(2) + 5 is 55, still inside row 2 (40 to 59), so there is no new cell to report.
    EXPECT_EQ(pointer.Motion(X(2), Y(2) + 5, true, {2, 2}), PointerIntent{});
    EXPECT_EQ(pointer.Motion(X(3), Y(4), true, {2, 2}),
              (PointerIntent{.MoveCurrentTo = CellPos{3, 4}, .ExtendSelection = true}));
    // Over the fixed column the nearest data cell counts.
    EXPECT_EQ(pointer.Motion(X(0), Y(3), true, {3, 4}),
              (PointerIntent{.MoveCurrentTo = CellPos{1, 3}, .ExtendSelection = true}));
    // A move without the button is no drag.
    EXPECT_EQ(pointer.Motion(X(5), Y(5), false, {1, 3}), PointerIntent{});
    // The release ends the drag, so the next move has no effect although its button flag is set.
    pointer.Release(X(5), Y(5));
    EXPECT_EQ(pointer.Motion(X(5), Y(5), true, {1, 3}), PointerIntent{});
}

TEST_F(GridPointerTest, ASelectionDragBelowTheVisibleRowsScrollsOnWhileThePointerRestsThere) {
    Press(2, 2);
    // Row 6 lies just below the view; the current cell goes there and the grid
    // scrolls to show it.
    EXPECT_EQ(pointer.Motion(X(2), 125, true, {2, 2}),
              (PointerIntent{
                  .MoveCurrentTo = CellPos{2, 6}, .ExtendSelection = true, .KeepScrolling = true}));
    // Scrolling by 20 to show row 6 puts row 7 under the resting pointer: 125 + 20 = 145, and row
    // 7 starts at 140. Tick looks up the cell afresh, which is how the selection grows without a
    // move.
    geometry.ScrollToShow(2, 6);
    EXPECT_EQ(pointer.Tick({2, 6}),
              (PointerIntent{
                  .MoveCurrentTo = CellPos{2, 7}, .ExtendSelection = true, .KeepScrolling = true}));
    // Back inside the view the ticks stop.
    pointer.Motion(X(2), Y(3), true, {2, 7});
    EXPECT_EQ(pointer.Tick({2, 7}), PointerIntent{});
}

TEST_F(GridPointerTest, ANumberCellDraggedDownMovesItsRow) {
    // A press in the fixed column leaves the current cell alone; whether it becomes a click or a
    // row drag is decided by later calls.
    EXPECT_EQ(Press(0, 2), PointerIntent{.Redraw = true});
    EXPECT_EQ(pointer.PressedCell(), (CellPos{0, 2}));
    // Three pixels are too few to start a drag, so the cell stays pressed and no marker shows.
    EXPECT_EQ(pointer.Motion(X(0), Y(2) + 3, true, current), PointerIntent{});
    EXPECT_EQ(pointer.DropMarkerY(), -1);
    EXPECT_EQ(pointer.Motion(X(0), Y(4), true, current), PointerIntent{.Redraw = true});
    // Once the drag starts the cell no longer counts as pressed.
    EXPECT_EQ(pointer.PressedCell(), CellPos{});
    // Dropped below row 4: the marker is under it.
    EXPECT_EQ(pointer.DropMarkerY(), 100);
    EXPECT_EQ(pointer.Release(X(0), Y(4)),
              (PointerIntent{.MoveRow = RowMove{2, 4}, .Redraw = true}));
    EXPECT_EQ(pointer.DropMarkerY(), -1);
}

TEST_F(GridPointerTest, ARowDraggedUpLandsAboveTheRowUnderThePointer) {
    Press(0, 4);
    pointer.Motion(X(0), Y(1), true, current);
    // A row dragged up goes in before its target, so the marker lies on the top edge of row 1.
    // Dragged down, it goes in after the target and the marker lies on the bottom edge.
    EXPECT_EQ(pointer.DropMarkerY(), 20);
    EXPECT_EQ(pointer.Release(X(0), Y(1)),
              (PointerIntent{.MoveRow = RowMove{4, 1}, .Redraw = true}));
}

TEST_F(GridPointerTest, ARowDragBelowTheVisibleRowsScrollsARowAtATime) {
    Press(0, 2);
    // Below the view: one row down, and the drop goes to the last row shown
    // once scrolled.
    EXPECT_EQ(pointer.Motion(X(0), 130, true, current),
              (PointerIntent{.ScrollY = 20, .Redraw = true, .KeepScrolling = true}));
    // The intent just asks for the scroll, so the test applies it. Rows 2 to 6 now show, and the
    // marker goes under row 6, at 20 * 7 - 20 = 120.
    geometry.SetScroll(0, 20);
    EXPECT_EQ(pointer.DropMarkerY(), 120);
    EXPECT_EQ(pointer.Tick(current),
              (PointerIntent{.ScrollY = 20, .Redraw = true, .KeepScrolling = true}));
    geometry.SetScroll(0, 40);
    // Above the data rows: one row up.
    EXPECT_EQ(pointer.Motion(X(0), 5, true, current),
              (PointerIntent{.ScrollY = -20, .Redraw = true, .KeepScrolling = true}));
    // With a scroll of 20 the first data row shown is row 2. The release at y 5, over the
    // captions, therefore drops row 2 on itself, and the intent still carries that move from 2 to
    // 2.
    geometry.SetScroll(0, 20);
    EXPECT_EQ(pointer.Release(X(0), 5), (PointerIntent{.MoveRow = RowMove{2, 2}, .Redraw = true}));
    EXPECT_EQ(pointer.Tick(current), PointerIntent{});
}

TEST_F(GridPointerTest, ACaptionPressedAndReleasedIsAHeaderClick) {
    EXPECT_EQ(Press(3, 0), PointerIntent{.Redraw = true});
    // Captions cannot be dragged, so ten pixels of movement leave the press as it was.
    EXPECT_EQ(pointer.Motion(X(3), Y(0) + 10, true, current), PointerIntent{});
    // For a caption just the column has to match at the release; the row under the pointer does
    // not matter.
    EXPECT_EQ(pointer.Release(X(3), Y(5)),
              (PointerIntent{.Redraw = true, .Click = HeaderClick{true, 3}}));
    EXPECT_EQ(Press(0, 3), PointerIntent{.Redraw = true});
    EXPECT_EQ(pointer.Release(X(0), Y(3)),
              (PointerIntent{.Redraw = true, .Click = HeaderClick{false, 3}}));
}

TEST_F(GridPointerTest, ACancelledGestureLeavesNothingBehind) {
    Press(0, 2);
    pointer.Motion(X(0), 130, true, current);
    pointer.Cancel();
    // Cancel has to clear both the marker and the pending scroll, or the next Tick would go on
    // scrolling.
    EXPECT_EQ(pointer.DropMarkerY(), -1);
    EXPECT_EQ(pointer.Tick(current), PointerIntent{});
    // The late release of a cancelled drag yields neither a row move nor a click.
    EXPECT_EQ(pointer.Release(X(0), Y(2)), PointerIntent{.Redraw = true});
    Press(2, 2);
    pointer.Cancel();
    EXPECT_EQ(pointer.Motion(X(2), Y(4), true, {2, 2}), PointerIntent{});
}

TEST_F(GridPointerTest, TheWheelScrollsByThePageToTheTwoThirds) {
    // Pages of 100 high and 200 wide.
    EXPECT_EQ(pointer.Wheel(WheelDirection::Down), PointerIntent{.ScrollY = 21});
    EXPECT_EQ(pointer.Wheel(WheelDirection::Up), PointerIntent{.ScrollY = -21});
    EXPECT_EQ(pointer.Wheel(WheelDirection::Right), PointerIntent{.ScrollX = 34});
    EXPECT_EQ(pointer.Wheel(WheelDirection::Left), PointerIntent{.ScrollX = -34});
}

} // namespace
