/*
 * Checks how a key press on the grid or in its cell editor becomes a KeyIntent, and where the
 * moving keys lead, without opening a window. Most tests run a table of cases: a keyval and Shift
 * state go in with the row numbers, and the resulting intent is compared as one value. GridPress
 * also takes a callback standing for the input method, so the tests can see whether and with what
 * effect it is asked. The last tests go one level down, to ClassifyKey and NavigationTarget, which
 * take no callback.
 */
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "ui/grid/GridKeyboard.h"

namespace {

// Rows 1..10 are data rows, row 5 is current, a page is 4 rows.
constexpr KeyRows Rows{5, 11, 4};

// Expected is written with designated initialisers, so a field that a case leaves out keeps
// KeyIntent's default. A case therefore also says what the key must not ask for.
struct KeyCase {
    const char *Name;
    unsigned Keyval;
    bool Shift;
    KeyIntent Expected;
};

// The callback declines the key, so the intent has to come from the grid's own handling.
// ShiftPageUp goes from row 5 up a page of 4 to row 1 and extends the selection. Tab, Escape and a
// letter give an empty intent, yet they too must have been offered to the input method.
TEST(GridKeyboardTest, KeysOnTheGridLeftByTheInputMethod) {
    const KeyCase cases[] = {
        {"Enter", GDK_Return, false, {.OpenEditor = EditStart::SelectAll, .Handled = true}},
        {"F2", GDK_F2, false, {.OpenEditor = EditStart::CaretAtEnd, .Handled = true}},
        {"Delete", GDK_KP_Delete, false, {.EmptyCell = true, .Handled = true}},
        {"Down", GDK_Down, false, {.MoveToRow = 6, .Redraw = true, .Handled = true}},
        {"ShiftPageUp",
         GDK_Page_Up,
         true,
         {.MoveToRow = 1, .ExtendSelection = true, .Redraw = true, .Handled = true}},
        {"Tab", GDK_Tab, false, {}},
        {"Escape", GDK_Escape, false, {}},
        {"Letter", GDK_a, false, {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.Name);
        bool offered = false;
        const KeyIntent intent = GridKeyboard::GridPress({c.Keyval, c.Shift}, false, Rows, [&] {
            offered = true;
            return false;
        });
        EXPECT_TRUE(offered);
        EXPECT_EQ(intent, c.Expected);
    }
}

// When the callback takes the key, the intent is Handled alone: Down moves nothing. With true as
// the second argument the press belongs to the editor, so the callback must not run and the intent
// stays empty. Releases follow the same split.
TEST(GridKeyboardTest, TheInputMethodHearsAGridKeyFirstAndNeverAnEditorsKey) {
    for (unsigned keyval :
         {unsigned(GDK_Return), unsigned(GDK_Delete), unsigned(GDK_Down), unsigned(GDK_a)}) {
        SCOPED_TRACE(keyval);
        EXPECT_EQ(GridKeyboard::GridPress({keyval}, false, Rows, [] { return true; }),
                  KeyIntent{.Handled = true});
        bool offered = false;
        EXPECT_EQ(GridKeyboard::GridPress({keyval}, true, Rows,
                                          [&] {
                                              offered = true;
                                              return true;
                                          }),
                  KeyIntent{});
        EXPECT_FALSE(offered);
        EXPECT_TRUE(GridKeyboard::GridRelease(false, [] { return true; }));
        EXPECT_FALSE(GridKeyboard::GridRelease(true, [] { return true; }));
    }
}

// Keys that leave the cell close the editor in the same intent that moves the row: Up goes from 5
// to 4, Page Down from 5 to 9. Escape cancels instead of closing. Tab closes the editor but is not
// marked as handled.
TEST(GridKeyboardTest, KeysInTheEditor) {
    const KeyCase cases[] = {
        {"Escape", GDK_Escape, false, {.CancelEditor = true, .Redraw = true, .Handled = true}},
        {"Enter", GDK_KP_Enter, false, {.CloseEditor = true, .Handled = true}},
        {"Up",
         GDK_Up,
         false,
         {.CloseEditor = true, .MoveToRow = 4, .Redraw = true, .Handled = true}},
        {"ShiftPageDown",
         GDK_Page_Down,
         true,
         {.CloseEditor = true,
          .MoveToRow = 9,
          .ExtendSelection = true,
          .Redraw = true,
          .Handled = true}},
        {"Tab", GDK_Tab, false, {.CloseEditor = true}},
        // Left, Right, Home and End move the caret in the text.
        {"Left", GDK_Left, false, {}},
        {"Home", GDK_Home, false, {}},
        {"Delete", GDK_Delete, false, {}},
        {"Letter", GDK_a, false, {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GridKeyboard::EditorPress({c.Keyval, c.Shift}, false, Rows), c.Expected);
        // During a composition every key is the input method's.
        EXPECT_EQ(GridKeyboard::EditorPress({c.Keyval, c.Shift}, true, Rows), KeyIntent{});
    }
}

// A row count of 1 means the caption row alone, so End has no row to go to. The key still counts
// as handled.
TEST(GridKeyboardTest, WithoutDataRowsTheMovingKeysOnlyRedraw) {
    const KeyIntent intent =
        GridKeyboard::GridPress({GDK_End}, false, {0, 1, 4}, [] { return false; });
    EXPECT_EQ(intent, (KeyIntent{.Redraw = true, .Handled = true}));
}

TEST(GridKeyboardTest, KeypadKeysActLikeTheMainBlock) {
    EXPECT_EQ(ClassifyKey(GDK_KP_Up), GridKey::Up);
    EXPECT_EQ(ClassifyKey(GDK_KP_Page_Down), GridKey::PageDown);
    EXPECT_EQ(ClassifyKey(GDK_KP_Enter), GridKey::Enter);
    EXPECT_EQ(ClassifyKey(GDK_ISO_Left_Tab), GridKey::Tab);
    EXPECT_EQ(ClassifyKey(GDK_a), GridKey::Other);
}

// Targets are held within the data rows. Page Up from 7 gives 3, but from 3 it would give -1 and
// stops at 1; Page Down from 8 would give 12 and stops at 10. Left and Right move by a row like Up
// and Down, and -1 means the key has no target.
TEST(GridKeyboardTest, NavigationTargets) {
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
        EXPECT_EQ(NavigationTarget(c.Key, c.Row, 11, 4), c.Target);
    }
}

// With the caption as the only row there is no data row to stop at, so the result is -1 rather
// than row 0.
TEST(GridKeyboardTest, NothingMovesWithoutDataRows) {
    EXPECT_EQ(NavigationTarget(GridKey::Down, 0, 1, 4), -1);
    EXPECT_EQ(NavigationTarget(GridKey::End, 0, 1, 4), -1);
}

} // namespace
