/*
 * Checks how a press on a caption or number cell turns into a click or a row drag. Begin notes the
 * cell and the starting position, Track compares later positions with it, and Finish ends the
 * gesture and returns a click if there was one.
 */
#include <gtest/gtest.h>

#include "ui/grid/HeaderPress.h"

namespace {

TEST(HeaderPressTest, OnlyADataRowsNumberCellMovedMoreThanThreePixelsStartsADrag) {
    struct Case {
        CellPos Cell;
        int Move;
        bool Drags;
    };
    const Case cases[] = {
        {{0, 2}, 3, false}, {{0, 2}, -3, false}, {{0, 2}, 4, true},
        {{0, 2}, -4, true}, {{0, 0}, 10, false}, {{3, 0}, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cell.Col << "," << c.Cell.Row << " by " << c.Move);
        HeaderPress press;
        press.Begin(c.Cell, 100, 5);
        // From 100, a move to 103 or 97 is still a press, while 104 or 96 starts the drag. Cells
        // in row 0 do not drag even at ten pixels.
        EXPECT_EQ(press.Track(100 + c.Move), c.Drags);
        EXPECT_EQ(press.Dragging(), c.Drags);
    }
}

TEST(HeaderPressTest, TheDragStartsOnceAndReportsNoClick) {
    HeaderPress press;
    press.Begin({0, 2}, 100, 5);
    EXPECT_EQ(press.PressedCell(), (CellPos{0, 2}));
    EXPECT_TRUE(press.Track(110));
    EXPECT_EQ(press.PressedCell(), CellPos{});
    // Track returns true just for the move that starts the drag; afterwards Dragging tells that it
    // goes on.
    EXPECT_FALSE(press.Track(120));
    EXPECT_TRUE(press.Dragging());
    EXPECT_EQ(press.DraggedRow(), 2);
    // The release is over the cell first pressed, which would be a click had the row not been
    // dragged.
    EXPECT_EQ(press.Finish({0, 2}), std::nullopt);
    EXPECT_FALSE(press.Active());
}

TEST(HeaderPressTest, ReleaseDecidesTheClick) {
    struct Case {
        CellPos Pressed;
        CellPos Released;
        std::optional<HeaderClick> Click;
    };
    // Cells in row 0 compare columns alone, so 3,0 released at 3,4 is still a click on column 3.
    // The corner 0,0 counts as column 0, and -1,-1 matches no cell.
    const Case cases[] = {
        {{3, 0}, {3, 0}, HeaderClick{true, 3}},  {{3, 0}, {3, 4}, HeaderClick{true, 3}},
        {{3, 0}, {4, 0}, std::nullopt},          {{3, 0}, {-1, -1}, std::nullopt},
        {{0, 0}, {0, 0}, HeaderClick{true, 0}},  {{0, 0}, {1, 0}, std::nullopt},
        {{0, 2}, {0, 2}, HeaderClick{false, 2}}, {{0, 2}, {1, 2}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pressed.Col << "," << c.Pressed.Row << " to "
                                        << c.Released.Col << "," << c.Released.Row);
        HeaderPress press;
        press.Begin(c.Pressed, 10, 5);
        EXPECT_EQ(press.Finish(c.Released), c.Click);
    }
}

TEST(HeaderPressTest, ReleaseWithoutPressReportsNothing) {
    HeaderPress press;
    EXPECT_EQ(press.Finish({3, 0}), std::nullopt);
    press.Begin({3, 0}, 0, 5);
    // Cancel forgets the press, so the release that follows is no click even on the same cell.
    press.Cancel();
    EXPECT_EQ(press.Finish({3, 0}), std::nullopt);
}

} // namespace
