/*
 * Checks two keyboard rules of the grid without opening a window. ClassifyKey folds GDK key values
 * into GridKey kinds, and NavigationTarget turns a kind, a row, a row count and a page size into
 * the row to go to, with -1 for no move.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "ui/grid/GridKeys.h"

namespace {

TEST(GridKeysTest, KeypadKeysActLikeTheMainBlock) {
    EXPECT_EQ(ClassifyKey(GDK_KP_Up), GridKey::Up);
    EXPECT_EQ(ClassifyKey(GDK_KP_Page_Down), GridKey::PageDown);
    EXPECT_EQ(ClassifyKey(GDK_KP_Enter), GridKey::Enter);
    EXPECT_EQ(ClassifyKey(GDK_ISO_Left_Tab), GridKey::Tab);
    EXPECT_EQ(ClassifyKey(GDK_a), GridKey::Other);
}

TEST(GridKeysTest, NavigationTargets) {
    struct Case {
        GridKey Key;
        int Row;
        int Target;
    };
    // Rows 1..10 are data rows; a page is 4 rows.
    const Case cases[] = {
        {GridKey::Up, 5, 4},        {GridKey::Down, 5, 6},   {GridKey::Left, 5, 4},
        {GridKey::Right, 5, 6},     {GridKey::Up, 1, 1},     {GridKey::Down, 10, 10},
        {GridKey::PageUp, 7, 3},    {GridKey::PageUp, 3, 1}, {GridKey::PageDown, 5, 9},
        {GridKey::PageDown, 8, 10}, {GridKey::Home, 7, 1},   {GridKey::End, 2, 10},
        {GridKey::Enter, 5, -1},    {GridKey::Other, 5, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Key) << " from " << c.Row);
        // The count 11 includes caption row 0, so targets are clamped to 1..10: PageUp from 3
        // would reach -1 and stops at 1, PageDown from 8 would reach 12 and stops at 10.
        EXPECT_EQ(NavigationTarget(c.Key, c.Row, 11, 4), c.Target);
    }
}

TEST(GridKeysTest, NothingMovesWithoutDataRows) {
    // A row count of 1 leaves just the caption row.
    EXPECT_EQ(NavigationTarget(GridKey::Down, 0, 1, 4), -1);
    EXPECT_EQ(NavigationTarget(GridKey::End, 0, 1, 4), -1);
}

} // namespace
