#include <cstdlib>
#include <memory>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "GridTestWindow.h"

namespace {

// GTK's own simple context composes too: Ctrl+Shift+U and hex digits show
// "u" and the digits underlined until Space commits the character.
class InputMethodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read once, when the first context picks its input method.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        FillTable(table, 5);
        table.SetCell(2, 3, "old");
        window = std::make_unique<GridTestWindow>(table);
        window->ClickCell(2, 3);
    }

    // Ctrl and Shift stay held over the digits.
    void ComposeHiragana() {
        for (guint keyval : {GDK_U, GDK_3, GDK_0, GDK_4, GDK_2})
            window->Key(keyval, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    }

    HoldingsTable table;
    std::unique_ptr<GridTestWindow> window;
};

struct Ending {
    const char *Name;
    void (*End)(GridTestWindow &);
};

// Every way an edit ends but Escape: a click on another cell, on a caption,
// on a row number, the focus leaving for a button, and what the window's
// buttons and its close request do before they act.
const Ending Endings[] = {
    {"OtherCell", [](GridTestWindow &w) { w.ClickCell(4, 1); }},
    {"Caption", [](GridTestWindow &w) { w.ClickCell(3, 0); }},
    {"RowNumber", [](GridTestWindow &w) { w.ClickCell(0, 5); }},
    {"FocusToButton",
     [](GridTestWindow &w) {
         gtk_widget_grab_focus(w.After.get());
         w.Settle();
     }},
    {"CloseEditor", [](GridTestWindow &w) { w.Grid.CloseEditor(); }},
};

TEST_F(InputMethodTest, ACompositionInTheEditorIsCommittedWhenEditingEnds) {
    for (const Ending &ending : Endings) {
        SCOPED_TRACE(ending.Name);
        table.SetCell(2, 3, "old");
        window->ClickCell(2, 3);
        window->Key(GDK_F2);
        ComposeHiragana();
        ASSERT_TRUE(window->Grid.IsEditing());
        EXPECT_EQ(table.Cells(2, 3), "old");
        ending.End(*window);
        EXPECT_FALSE(window->Grid.IsEditing());
        EXPECT_EQ(table.Cells(2, 3), "oldu3042");
        // Committed once: the next edit starts without it.
        gtk_widget_grab_focus(window->Grid.Canvas());
        window->ClickCell(2, 4);
        window->Key(GDK_x);
        window->Key(GDK_Return);
        EXPECT_EQ(table.Cells(2, 4), "x");
        EXPECT_EQ(table.Cells(2, 3), "oldu3042");
    }
}

TEST_F(InputMethodTest, ACompositionOnTheGridIsCommittedWhenEditingEnds) {
    for (const Ending &ending : Endings) {
        SCOPED_TRACE(ending.Name);
        table.SetCell(2, 3, "old");
        gtk_widget_grab_focus(window->Grid.Canvas());
        window->ClickCell(2, 2);
        window->ClickCell(2, 3);
        ComposeHiragana();
        EXPECT_FALSE(window->Grid.IsEditing());
        EXPECT_EQ(table.Cells(2, 3), "old");
        ending.End(*window);
        EXPECT_FALSE(window->Grid.IsEditing());
        // Typed on the grid, the composition replaces the cell's text.
        EXPECT_EQ(table.Cells(2, 3), "u3042");
        gtk_widget_grab_focus(window->Grid.Canvas());
        window->ClickCell(2, 4);
        window->Key(GDK_x);
        window->Key(GDK_Return);
        EXPECT_EQ(table.Cells(2, 4), "x");
        EXPECT_EQ(table.Cells(2, 3), "u3042");
    }
}

TEST_F(InputMethodTest, ACompositionCommittedOnTheGridOpensTheEditorWithItsText) {
    ComposeHiragana();
    EXPECT_FALSE(window->Grid.IsEditing());
    window->Key(GDK_space, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    ASSERT_TRUE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 3), "あ");
    window->Key(GDK_b);
    window->Key(GDK_Return);
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 3), "あb");
}

TEST_F(InputMethodTest, EscapeCancelsTheCompositionOnlyThenTheEdit) {
    window->Key(GDK_F2);
    ComposeHiragana();
    window->Key(GDK_Escape);
    ASSERT_TRUE(window->Grid.IsEditing());
    window->Key(GDK_x);
    EXPECT_EQ(table.Cells(2, 3), "oldx");
    window->Key(GDK_Escape);
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 3), "old");
}

} // namespace
