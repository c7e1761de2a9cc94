/*
 * Drives a string grid in a test window with synthetic mouse and key input and checks the current
 * cell, the selected rows, the scroll position and the texts in the table. The fixture's Show
 * fills the table first and then builds the window on it; tests that need special contents do both
 * steps themselves. A test then usually clicks a cell for a known start, sends its input and reads
 * the result from the grid or from the shared table. Row 0 holds the captions and column 0 the row
 * numbers, so five data rows make a row count of 6.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "EventLoop.h"
#include "GridTestWindow.h"
#include "ui/grid/ColumnFit.h"

namespace {

// Reads column 0 from row 1 down, leaving out the caption row. The numbers travel with their rows
// in a drag, so the list shows the new order: "2", "3", "1" means that the first row went below
// the third.
std::vector<std::string> NumberColumn(const HoldingsTable &table, int rows) {
    std::vector<std::string> numbers;
    for (int row = 1; row <= rows; ++row)
        numbers.emplace_back(table.Cells(0, row));
    return numbers;
}

// Counts warnings and criticals from GTK, pango and GLib while it lives.
class LogCounter {
  public:
    // GLib keeps the address of count_, so the object must stay in place until the destructor has
    // put the previous handler back. The member initialisers run before this body, so the count is
    // 0 before the first message can arrive.
    LogCounter() { previous_ = g_log_set_default_handler(&LogCounter::Count, &count_); }
    ~LogCounter() { g_log_set_default_handler(previous_, nullptr); }
    int Count() const { return count_; }

  private:
    static void Count(const gchar *, GLogLevelFlags level, const gchar *, gpointer count) {
        // The level is a set of bits that can carry flags such as G_LOG_FLAG_FATAL beside the
        // level itself, so it is tested by mask and not by equality.
        if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) != 0)
            ++*static_cast<int *>(count);
    }
    GLogFunc previous_ = nullptr;
    int count_ = 0;
};

class StringGridTest : public ::testing::Test {
  protected:
    // The table is filled before the window exists, so the grid sees its final size from the start
    // and needs no TableChanged.
    void Show(int dataRows) {
        FillTable(table, dataRows);
        window = std::make_unique<GridTestWindow>(table);
    }

    // Declared before the window that is built on it, so that the window is destroyed first.
    HoldingsTable table;
    std::unique_ptr<GridTestWindow> window;
};

// A click on a cell that is not yet current only moves there; it takes a second click on the same
// cell to open the editor.
TEST_F(StringGridTest, ClickOnDataCellMakesItCurrentAndSelectsItsRowAlone) {
    Show(20);
    window->ClickCell(3, 4);
    EXPECT_EQ(window->Grid.Selection().Col(), 3);
    EXPECT_EQ(window->Grid.Selection().Row(), 4);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{4, 4}));
    EXPECT_FALSE(window->Grid.IsEditing());
}

// The anchor stays at row 3, where the plain click was, while the range grows to either side of
// it: a shift click on row 6 gives 3 to 6, a later one on row 1 gives 1 to 3 and drops rows 4 to
// 6.
TEST_F(StringGridTest, ShiftClickSelectsFromTheAnchorAndTheCurrentCellFollows) {
    Show(20);
    window->ClickCell(2, 3);
    window->ClickCell(5, 6, GDK_SHIFT_MASK);
    EXPECT_EQ(window->Grid.Selection().Col(), 5);
    EXPECT_EQ(window->Grid.Selection().Row(), 6);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{3, 6}));
    window->ClickCell(5, 1, GDK_SHIFT_MASK);
    EXPECT_EQ(window->Grid.Selection().Row(), 1);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{1, 3}));
}

// The selection follows each motion while the button is down, so it is already complete before the
// release, which must change nothing and must not open the editor.
TEST_F(StringGridTest, DraggingWithTheLeftButtonSelectsTheRowsUnderThePointer) {
    Show(20);
    window->Press(window->CellX(2), window->CellY(2));
    window->Motion(window->CellX(4), window->CellY(5));
    EXPECT_EQ(window->Grid.Selection().Col(), 4);
    EXPECT_EQ(window->Grid.Selection().Row(), 5);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{2, 5}));
    window->Release(window->CellX(4), window->CellY(5));
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{2, 5}));
    EXPECT_FALSE(window->Grid.IsEditing());
}

// Left and Right act as Up and Down: each case starts at column 3, row 5, and the column stays 3
// throughout. With shift, row 5 is the anchor, so Down gives 5 to 6 and Left gives 4 to 5.
TEST_F(StringGridTest, KeysMoveTheCurrentRowAndShiftExtendsTheSelection) {
    struct Case {
        guint Keyval;
        guint State;
        int Row;
        int Top;
        int Bottom;
    };
    const Case cases[] = {
        {GDK_Down, 0, 6, 6, 6},
        {GDK_Up, 0, 4, 4, 4},
        {GDK_Right, 0, 6, 6, 6},
        {GDK_Left, 0, 4, 4, 4},
        {GDK_Home, 0, 1, 1, 1},
        {GDK_End, 0, 20, 20, 20},
        {GDK_Down, GDK_SHIFT_MASK, 6, 5, 6},
        {GDK_Left, GDK_SHIFT_MASK, 4, 4, 5},
        {GDK_Home, GDK_SHIFT_MASK, 1, 1, 5},
        {GDK_End, GDK_SHIFT_MASK, 20, 5, 20},
    };
    Show(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(gdk_keyval_name(c.Keyval) + std::string(c.State ? " with shift" : ""));
        // Home collapses the selection of the case before and scrolls back to the top, undoing
        // what End may have scrolled, so that the click on row 5 starts each case alike.
        window->Key(GDK_Home);
        window->ClickCell(3, 5);
        window->Key(c.Keyval, c.State);
        EXPECT_EQ(window->Grid.Selection().Row(), c.Row);
        EXPECT_EQ(window->Grid.Selection().Col(), 3);
        EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{c.Top, c.Bottom}));
    }
}

// With a page of 10 rows, for example, the current row goes 1, 11, 21 and then back 11, 1, 1: the
// third Page Up finds no room and stays. Two pages down must fit into the 50 rows, so the test
// window may show at most 24 rows to a page.
TEST_F(StringGridTest, PageKeysMoveByTheRowsThatFitAndStopAtTheEnds) {
    Show(50);
    const int page = window->Grid.Geometry().PageRows();
    ASSERT_GT(page, 2);
    window->ClickCell(2, 1);
    window->Key(GDK_Page_Down);
    EXPECT_EQ(window->Grid.Selection().Row(), 1 + page);
    window->Key(GDK_Page_Down, GDK_SHIFT_MASK);
    EXPECT_EQ(window->Grid.Selection().Row(), 1 + 2 * page);
    // The plain Page Down before left the anchor at row 1 + page, and the shifted one extends from
    // there.
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{1 + page, 1 + 2 * page}));
    window->Key(GDK_Page_Up);
    window->Key(GDK_Page_Up);
    window->Key(GDK_Page_Up);
    EXPECT_EQ(window->Grid.Selection().Row(), 1);
}

TEST_F(StringGridTest, TheCurrentRowIsScrolledIntoView) {
    Show(200);
    window->ClickCell(2, 2);
    window->Key(GDK_End);
    // The test relies on this being the grid's live geometry: the check after Home reads the
    // scroll through the same reference.
    const GridGeometry &geometry = window->Grid.Geometry();
    EXPECT_EQ(geometry.ScrollY(), geometry.MaxScrollY());
    EXPECT_GT(geometry.ScrollY(), 0);
    // The bottom edge of the last row must lie inside the view, so the row is shown whole and not
    // just touched by the scroll.
    EXPECT_LE(geometry.RowTop(200) + geometry.RowHeight(), geometry.ViewHeight());
    window->Key(GDK_Home);
    EXPECT_EQ(geometry.ScrollY(), 0);
}

// Only the data rows move. The caption row keeps its top at 0 while scrolled, and one step up
// undoes one step down exactly.
TEST_F(StringGridTest, WheelScrollsByPixelsAndKeepsTheFixedRowInPlace) {
    Show(200);
    const GridGeometry &geometry = window->Grid.Geometry();
    window->Wheel(GDK_SCROLL_DOWN);
    EXPECT_GT(geometry.ScrollY(), 0);
    EXPECT_EQ(geometry.RowTop(0), 0);
    window->Wheel(GDK_SCROLL_UP);
    EXPECT_EQ(geometry.ScrollY(), 0);
}

TEST_F(StringGridTest, TypingAPrintableCharacterStartsEditingWithJustThatCharacter) {
    Show(5);
    window->ClickCell(2, 3);
    table.SetCell(2, 3, "old");
    window->Key(GDK_a);
    EXPECT_TRUE(window->Grid.IsEditing());
    // The table is read while the editor is still open: each key writes through to the cell at
    // once. The first character replaced "old", the second is added behind it.
    EXPECT_EQ(table.Cells(2, 3), "a");
    window->Key(GDK_b);
    EXPECT_EQ(table.Cells(2, 3), "ab");
}

// The two values are the Unicode code points of the characters. The second must be appended to the
// first, which started the editing.
TEST_F(StringGridTest, JapaneseCharactersArriveInTheCell) {
    Show(5);
    window->ClickCell(2, 3);
    window->Type(0x682A); // 株
    window->Type(0x5F0F); // 式
    EXPECT_EQ(table.Cells(2, 3), "株式");
}

// Unlike F2, which puts the caret behind the text, Enter marks the old text, so x replaces "old"
// instead of giving "oldx".
TEST_F(StringGridTest, EnterSelectsTheWholeTextSoTypingReplacesIt) {
    Show(5);
    table.SetCell(2, 3, "old");
    window->ClickCell(2, 3);
    window->Key(GDK_Return);
    ASSERT_TRUE(window->Grid.IsEditing());
    window->Key(GDK_x);
    EXPECT_EQ(table.Cells(2, 3), "x");
}

TEST_F(StringGridTest, F2PutsTheCaretAtTheEnd) {
    Show(5);
    table.SetCell(2, 3, "abc");
    window->ClickCell(2, 3);
    window->Key(GDK_F2);
    window->Key(GDK_d);
    EXPECT_EQ(table.Cells(2, 3), "abcd");
}

// The first click makes the cell current and the second one opens the editor. The d lands behind
// "abc", which shows that the text was not selected as it is after Enter.
TEST_F(StringGridTest, ClickOnTheCurrentCellStartsEditingWithTheCaretAtTheEnd) {
    Show(5);
    table.SetCell(2, 3, "abc");
    window->ClickCell(2, 3);
    EXPECT_FALSE(window->Grid.IsEditing());
    window->ClickCell(2, 3);
    ASSERT_TRUE(window->Grid.IsEditing());
    window->Key(GDK_d);
    EXPECT_EQ(table.Cells(2, 3), "abcd");
}

// Escape goes back to the text from before the editor opened, not just one key back: z replaced
// "before", BackSpace emptied the cell and y was typed, all of it already written to the table.
TEST_F(StringGridTest, EscapeGivesBackTheTextFromBeforeTheEditing) {
    Show(5);
    table.SetCell(2, 3, "before");
    window->ClickCell(2, 3);
    window->Key(GDK_z);
    window->Key(GDK_BackSpace);
    window->Key(GDK_y);
    EXPECT_EQ(table.Cells(2, 3), "y");
    window->Key(GDK_Escape);
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 3), "before");
    // The canvas must have the focus again, or the next key would not reach the grid.
    EXPECT_TRUE(gtk_widget_is_focus(window->Grid.Canvas()));
}

TEST_F(StringGridTest, LeavingTheCellKeepsTheTypedText) {
    struct Case {
        const char *Name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*Leave)(GridTestWindow &);
        // The current row expected after leaving row 3. Enter and CloseEditor end the editing
        // without moving; Down, Up and the click move on.
        int Row;
    };
    const Case cases[] = {
        {"Down", [](GridTestWindow &w) { w.Key(GDK_Down); }, 4},
        {"Up", [](GridTestWindow &w) { w.Key(GDK_Up); }, 2},
        {"Enter", [](GridTestWindow &w) { w.Key(GDK_Return); }, 3},
        {"click", [](GridTestWindow &w) { w.ClickCell(5, 1); }, 1},
        {"CloseEditor", [](GridTestWindow &w) { w.Grid.CloseEditor(); }, 3},
    };
    Show(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one window and table. After the Enter case the current cell is still
        // this one, so the click opens the editor with the caret at the end. The result is still
        // just "k", because the Delete that ended that case emptied the cell.
        window->ClickCell(2, 3);
        window->Key(GDK_k);
        c.Leave(*window);
        EXPECT_FALSE(window->Grid.IsEditing());
        EXPECT_EQ(table.Cells(2, 3), "k");
        EXPECT_EQ(window->Grid.Selection().Row(), c.Row);
        // The next key goes to the grid again, not to a hidden editor.
        window->Key(GDK_Delete);
        // Reads whichever cell is current now, since that is the one Delete empties: the edited
        // cell itself after Enter and CloseEditor, another cell in the other cases.
        EXPECT_EQ(table.Cells(window->Grid.Selection().Col(), window->Grid.Selection().Row()), "");
    }
}

// Of the two filled cells in the selected row only the current one is emptied, and Delete does not
// open the editor as a printable key would.
TEST_F(StringGridTest, DeleteEmptiesTheCurrentCell) {
    Show(5);
    table.SetCell(2, 3, "gone");
    table.SetCell(3, 3, "stays");
    window->ClickCell(2, 3);
    window->Key(GDK_Delete);
    EXPECT_EQ(table.Cells(2, 3), "");
    EXPECT_EQ(table.Cells(3, 3), "stays");
    EXPECT_FALSE(window->Grid.IsEditing());
}

// The one row is the caption row. No editing key, no movement and no click may open an editor on
// it or change its text.
TEST_F(StringGridTest, WithoutDataRowsNothingCanBeEdited) {
    table.SetRowCount(1);
    table.SetCell(1, 0, "Caption");
    window = std::make_unique<GridTestWindow>(table);
    for (guint keyval : {guint(GDK_a), guint(GDK_Return), guint(GDK_F2), guint(GDK_Delete),
                         guint(GDK_Down), guint(GDK_End)}) {
        window->Key(keyval);
        EXPECT_FALSE(window->Grid.IsEditing());
    }
    window->ClickCell(1, 0);
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(1, 0), "Caption");
    // Row 0 as the current row stands for having no data row to be on.
    EXPECT_EQ(window->Grid.Selection().Row(), 0);
}

TEST_F(StringGridTest, TabLeavesTheGrid) {
    Show(5);
    window->ClickCell(2, 3);
    window->Key(GDK_Tab);
    EXPECT_TRUE(gtk_widget_is_focus(window->After.get()));
    // The caption row and the five data rows: Tab moves the focus out instead of adding a row.
    EXPECT_EQ(table.RowCount(), 6);
}

TEST_F(StringGridTest, TabWhileEditingKeepsTheTextAndLeavesTheGrid) {
    Show(5);
    window->ClickCell(2, 3);
    window->Key(GDK_q);
    window->Key(GDK_Tab);
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 3), "q");
    // The editing has ended and the text is in the table as soon as the key returns, but the focus
    // is waited for here, as it may arrive only after further events.
    EXPECT_TRUE(WaitUntil([&] { return gtk_widget_is_focus(window->After.get()); }));
}

// Row 3 is the last data row, so Down and Page Down both stay there and the count remains 4,
// captions included.
TEST_F(StringGridTest, MovingPastTheLastRowAddsNoRow) {
    Show(3);
    window->ClickCell(1, 3);
    window->Key(GDK_Down);
    window->Key(GDK_Page_Down);
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(window->Grid.Selection().Row(), 3);
}

// Bytes that are not UTF-8 are shown with replacement characters, cause no
// warnings, and stay in the cell unless the user types into it.
TEST_F(StringGridTest, InvalidUtf8IsShownWithoutWarningsAndKeptUnlessEdited) {
    // Bytes ff and fe occur nowhere in UTF-8, 80 is a continuation byte without a lead byte, and
    // e3 81 is a three-byte character cut off after two. The escape \x80 ends before z because z
    // is no hex digit.
    const std::string bytes = "ab\xff\xfe\x80z\xe3\x81";
    table.SetRowCount(4);
    table.SetCell(2, 1, bytes);
    table.SetCell(2, 0, bytes);
    // Created before the window, so that messages from the first layout and drawing are counted
    // too.
    LogCounter log;
    window = std::make_unique<GridTestWindow>(table);
    EXPECT_GT(window->Grid.MeasureText(bytes), 0);
    window->ClickCell(2, 1);
    window->Key(GDK_F2);
    window->Key(GDK_Escape);
    EXPECT_EQ(table.Cells(2, 1), bytes);
    // Opening the editor and leaving it without typing must not write the displayed replacement
    // characters back over the original bytes.
    window->Key(GDK_Return);
    window->Key(GDK_Down);
    EXPECT_EQ(table.Cells(2, 1), bytes);
    window->ClickCell(2, 1);
    window->Key(GDK_F2);
    window->Key(GDK_BackSpace);
    // BackSpace is a real edit, so now the editor's text, with replacement characters for the bad
    // bytes, takes the place of the bytes.
    EXPECT_TRUE(g_utf8_validate(table.Cells(2, 1).data(), -1, nullptr));
    EXPECT_EQ(log.Count(), 0);
}

// One press and release, given as column and row of the two cells. Button 1 is the left one and 3
// the right one.
struct HeaderGesture {
    const char *Name;
    std::pair<int, int> PressCell;
    std::pair<int, int> ReleaseCell;
    guint Button;
    // What the grid is to report: true with a column index for a caption, false with a row index
    // for a number cell, nothing for a gesture that is not a click.
    std::optional<std::pair<bool, int>> Reported;
    friend std::ostream &operator<<(std::ostream &out, const HeaderGesture &gesture) {
        return out << gesture.Name;
    }
};

class HeaderClickTest : public StringGridTest,
                        public ::testing::WithParamInterface<HeaderGesture> {};

// A selection of rows 2 to 3 is made first and the focus moved away, so the test sees both that a
// header gesture leaves the selection alone and that a left press brings the focus back to the
// canvas.
TEST_P(HeaderClickTest, ReportsOnlyCompleteLeftClicksAndLeavesTheSelection) {
    const HeaderGesture &gesture = GetParam();
    Show(5);
    window->ClickCell(4, 2);
    window->ClickCell(4, 3, GDK_SHIFT_MASK);
    gtk_widget_grab_focus(window->After.get());
    std::vector<std::pair<bool, int>> reports;
    const ListenerToken listening = window->Grid.HeaderClicks().Add(
        [&](bool isColumn, int index) { reports.emplace_back(isColumn, index); });

    const auto [pressCol, pressRow] = gesture.PressCell;
    const auto [releaseCol, releaseRow] = gesture.ReleaseCell;
    window->Press(window->CellX(pressCol), window->CellY(pressRow), gesture.Button);
    window->Release(window->CellX(releaseCol), window->CellY(releaseRow), gesture.Button);

    // Holds no entry or one, so the comparison fails on a missing report as well as on a second
    // one.
    std::vector<std::pair<bool, int>> expected;
    if (gesture.Reported)
        expected.push_back(*gesture.Reported);
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(window->Grid.Selection().Col(), 4);
    EXPECT_EQ(window->Grid.Selection().Row(), 3);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{2, 3}));
    if (gesture.Button == 1) {
        EXPECT_TRUE(gtk_widget_is_focus(window->Grid.Canvas()));
    }
}

// For captions only the column of the release counts, so letting go lower in the same column is
// still a click. The corner is reported as a caption, that of column 0.
INSTANTIATE_TEST_SUITE_P(
    Gestures, HeaderClickTest,
    ::testing::Values(
        HeaderGesture{"Caption", {3, 0}, {3, 0}, 1, std::pair{true, 3}},
        HeaderGesture{"CaptionReleasedLowerInItsColumn", {3, 0}, {3, 2}, 1, std::pair{true, 3}},
        HeaderGesture{"CaptionReleasedOverAnotherColumn", {3, 0}, {4, 0}, 1, std::nullopt},
        HeaderGesture{"Corner", {0, 0}, {0, 0}, 1, std::pair{true, 0}},
        HeaderGesture{"CornerReleasedOnACaption", {0, 0}, {1, 0}, 1, std::nullopt},
        HeaderGesture{"NumberCell", {0, 2}, {0, 2}, 1, std::pair{false, 2}},
        HeaderGesture{"RightButtonOnCaption", {3, 0}, {3, 0}, 3, std::nullopt},
        HeaderGesture{"RightButtonOnNumberCell", {0, 2}, {0, 2}, 3, std::nullopt}),
    ByCaseName);

// What a header click starts may open a modal dialog, which must not run
// inside the grid's event handler: the click is reported once the release has
// been handled.
TEST_F(StringGridTest, AHeaderClickIsReportedAfterTheReleaseWasHandled) {
    Show(5);
    std::vector<bool> duringAnEvent;
    const ListenerToken listening = window->Grid.HeaderClicks().Add([&](bool, int) {
        // GTK returns a copy of the event being handled, which the caller must free, or null
        // outside event handling. A listener run from within the release would record true.
        GdkEvent *current = gtk_get_current_event();
        duringAnEvent.push_back(current != nullptr);
        if (current)
            gdk_event_free(current);
    });
    window->Click(window->CellX(3), window->CellY(0));
    // One entry: the click is reported exactly once.
    EXPECT_EQ(duringAnEvent, std::vector<bool>{false});
}

// Five pixels are enough to make the press a drag, and coming back to the starting point before
// the release does not turn it into a click again.
TEST_F(StringGridTest, ADraggedRowReportsNoHeaderClick) {
    Show(5);
    int reports = 0;
    const ListenerToken listening = window->Grid.HeaderClicks().Add([&](bool, int) { ++reports; });
    const int x = window->CellX(0);
    const int y = window->CellY(2);
    window->Press(x, y);
    window->Motion(x, y + 5);
    window->Release(x, y);
    EXPECT_EQ(reports, 0);
}

TEST_F(StringGridTest, DraggingRowThreeAboveRowOneMovesItWithoutRenumbering) {
    Show(5);
    window->ClickCell(2, 3);
    const int x = window->CellX(0);
    const int rowHeight = window->Grid.Geometry().RowHeight();
    window->Press(x, window->CellY(3));
    window->Motion(x, window->CellY(2));
    // A quarter of the way into row 1 is its upper part, so the row is dropped above it. The
    // numbers move with their rows and read 3, 1, 2, 4, 5.
    window->Motion(x, window->Grid.Geometry().RowTop(1) + rowHeight / 4);
    window->Release(x, window->Grid.Geometry().RowTop(1) + rowHeight / 4);
    EXPECT_EQ(NumberColumn(table, 5), (std::vector<std::string>{"3", "1", "2", "4", "5"}));
    EXPECT_EQ(table.Cells(1, 1), "c3");
    // The current cell follows its holding.
    EXPECT_EQ(window->Grid.Selection().Row(), 1);
    EXPECT_EQ(window->Grid.Selection().Col(), 2);
}

// Row 1 is dropped on row 4 and lands below it, while rows 2 to 4 each move up by one.
TEST_F(StringGridTest, DraggingARowDownPutsItBelowTheRowUnderThePointer) {
    Show(5);
    const int x = window->CellX(0);
    window->Press(x, window->CellY(1));
    window->Motion(x, window->CellY(4));
    window->Release(x, window->CellY(4));
    EXPECT_EQ(NumberColumn(table, 5), (std::vector<std::string>{"2", "3", "4", "1", "5"}));
}

// Three pixels are the most that still count as a click. The press is 4 pixels into row 2 so that
// the release at 7 is still in that row.
TEST_F(StringGridTest, MovesOfThreePixelsOrLessAreAClickNotADrag) {
    Show(5);
    std::vector<int> reported;
    const ListenerToken listening =
        window->Grid.HeaderClicks().Add([&](bool, int row) { reported.push_back(row); });
    const int x = window->CellX(0);
    const int y = window->Grid.Geometry().RowTop(2) + 4;
    window->Press(x, y);
    window->Motion(x, y + 3);
    window->Release(x, y + 3);
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_EQ(NumberColumn(table, 5), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(StringGridTest, DraggingBelowTheVisibleRowsScrollsOnAndDropsThere) {
    Show(100);
    const GridGeometry &geometry = window->Grid.Geometry();
    const int x = window->CellX(0);
    window->Press(x, window->CellY(1));
    // The pointer stays at one spot 10 pixels below the view. Each further motion event scrolls
    // on, so the drag leaves the first page behind.
    for (int step = 0; step < 20; ++step)
        window->Motion(x, geometry.ViewHeight() + 10);
    EXPECT_GT(geometry.ScrollY(), 0);
    window->Release(x, geometry.ViewHeight() + 10);
    // Taken after the release. The dragged row must be the last one shown, and the former row 2
    // has become the first.
    const int lastShown = geometry.RowAt(geometry.ViewHeight() - 1);
    EXPECT_EQ(table.Cells(0, lastShown), "1");
    EXPECT_EQ(table.Cells(0, 1), "2");
}

TEST_F(StringGridTest, ScrollBarsAppearOnlyWhenNeeded) {
    Show(2);
    GridColumnWidths &widths = window->Grid.ColumnWidths();
    // With nine columns this makes 20 + 8 x 40 = 340 pixels, which must fit the test window; the
    // later widths of 200 make 1620, which must not.
    widths.SetColWidth(0, 20);
    for (int col = 1; col < ColCount; ++col)
        widths.SetColWidth(col, 40);
    // The widths were set directly, so the grid is told through TableChanged, and the scroll
    // ranges are read after the window has settled.
    window->Grid.TableChanged();
    window->Settle();
    const GridGeometry &geometry = window->Grid.Geometry();
    EXPECT_EQ(geometry.MaxScrollX(), 0);
    EXPECT_EQ(geometry.MaxScrollY(), 0);
    table.SetRowCount(300);
    for (int col = 1; col < ColCount; ++col)
        widths.SetColWidth(col, 200);
    window->Grid.TableChanged();
    window->Settle();
    EXPECT_GT(geometry.MaxScrollX(), 0);
    EXPECT_GT(geometry.MaxScrollY(), 0);
}

TEST_F(StringGridTest, TableChangedClosesAnEditorWhoseRowIsGone) {
    Show(5);
    window->ClickCell(2, 5);
    window->Key(GDK_m);
    ASSERT_TRUE(window->Grid.IsEditing());
    // Leaves rows 0 to 2. The row being edited is gone, so the editor must close, and the current
    // row falls back to the last one left.
    table.SetRowCount(3);
    window->Grid.TableChanged();
    window->Settle();
    EXPECT_FALSE(window->Grid.IsEditing());
    EXPECT_EQ(window->Grid.Selection().Row(), 2);
}

// The current row drops from 200 to 30 and the old scroll position lies beyond the new end. Both
// must be clamped, with row 30 shown whole.
TEST_F(StringGridTest, TableChangedClampsTheScrollAndKeepsTheCurrentRowInView) {
    Show(200);
    window->ClickCell(2, 2);
    window->Key(GDK_End);
    table.SetRowCount(31);
    window->Grid.TableChanged();
    window->Settle();
    const GridGeometry &geometry = window->Grid.Geometry();
    EXPECT_EQ(window->Grid.Selection().Row(), 30);
    EXPECT_EQ(geometry.ScrollY(), geometry.MaxScrollY());
    EXPECT_LE(geometry.RowTop(30) + geometry.RowHeight(), geometry.ViewHeight());
}

// The wheel may scroll away from the current row. A refresh that leaves the current cell in place
// must not jump back to it, unlike the refresh that cuts rows off.
TEST_F(StringGridTest, TableChangedLeavesTheScrollWhenTheCurrentCellStayed) {
    Show(200);
    window->ClickCell(2, 2);
    window->Wheel(GDK_SCROLL_DOWN);
    window->Wheel(GDK_SCROLL_DOWN);
    const GridGeometry &geometry = window->Grid.Geometry();
    const int scrolled = geometry.ScrollY();
    ASSERT_GT(scrolled, 0);
    table.SetCell(6, 2, "6000");
    window->Grid.TableChanged();
    window->Settle();
    EXPECT_EQ(geometry.ScrollY(), scrolled);
}

TEST_F(StringGridTest, TheEditorLiesOverItsCellAndFollowsTheScroll) {
    Show(200);
    window->ClickCell(3, 2);
    // End moves to row 200 in column 3, so the editor opens on a scrolled row and its place must
    // take the scroll into account.
    window->Key(GDK_End);
    window->Key(GDK_F2);
    ASSERT_TRUE(window->Grid.IsEditing());
    const GridGeometry &geometry = window->Grid.Geometry();
    const auto entryAllocation = [&] {
        GList *children = gtk_container_get_children(GTK_CONTAINER(window->Grid.Canvas()));
        // The editor is the canvas's only child. This cannot be an ASSERT, which needs a function
        // without a return value, so the null check below covers an empty list.
        EXPECT_EQ(g_list_length(children), 1u);
        GtkAllocation allocation{};
        if (children)
            gtk_widget_get_allocation(GTK_WIDGET(children->data), &allocation);
        g_list_free(children);
        return allocation;
    };
    EXPECT_EQ(entryAllocation().x, geometry.ColLeft(3));
    EXPECT_EQ(entryAllocation().y, geometry.RowTop(200));
    window->Wheel(GDK_SCROLL_UP);
    EXPECT_EQ(entryAllocation().y, geometry.RowTop(200));
}

// The last rows lie far past the 16-bit coordinates that X uses, so this fails if positions in the
// whole table are used where positions in the view are needed.
TEST_F(StringGridTest, AMillionRowTableDrawsScrollsAndSelects) {
    constexpr int Rows = 1000000;
    table.SetRowCount(Rows + 1);
    table.SetCell(1, Rows, "last");
    window = std::make_unique<GridTestWindow>(table);
    window->ClickCell(2, 1);
    window->Key(GDK_End, GDK_SHIFT_MASK);
    EXPECT_EQ(window->Grid.Selection().Row(), Rows);
    EXPECT_EQ(window->Grid.Selection().Rows(), (RowRange{1, Rows}));
    const GridGeometry &geometry = window->Grid.Geometry();
    EXPECT_EQ(geometry.ScrollY(), geometry.MaxScrollY());
    // Clicks another column of the row that is already current, so the click moves and does not
    // open the editor; Enter does that.
    window->ClickCell(1, Rows);
    window->Key(GDK_Return);
    window->Key(GDK_x);
    window->Key(GDK_Escape);
    EXPECT_EQ(table.Cells(1, Rows), "last");
    window->Key(GDK_Page_Up);
    EXPECT_EQ(window->Grid.Selection().Row(), Rows - geometry.PageRows());
}

} // namespace

namespace {

// A large table of texts that mix digits with Latin, Japanese, blanks and
// punctuation, and with digits in every place.
void FillMixedTable(HoldingsTable &table, int dataRows) {
    table.SetRowCount(dataRows + 1);
    const char *names[] = {"見本 商事 ", "Ａ社", "トヨタ自動車", "ABC Holdings ", "株式会社", "x"};
    for (int row = 1; row <= dataRows; ++row) {
        // Spreads the numbers over one to six digits: row 1 gives 7919 and row 13 gives 102947 %
        // 100003 = 2944. The product fits an int up to row 271181.
        const std::string n = std::to_string(row * 7919 % 100003);
        table.SetCell(0, row, std::to_string(row));
        table.SetCell(1, row, n);
        table.SetCell(2, row, names[row % 6] + n);
        table.SetCell(3, row, n + "," + n.substr(0, 2));
        table.SetCell(4, row, "-" + n + ".5%");
        table.SetCell(5, row, row % 3 ? n + "円" : "(" + n + ")");
        // Odd rows hold only ones and even rows only eights, so a longer text need not be the
        // wider one: row 1 gives "11" and row 2 gives "88". Row 18 gives an empty text.
        table.SetCell(6, row,
                      row % 2 ? "1" + std::string(row % 9, '1') : std::string(row % 9, '8'));
        table.SetCell(7, row, n + " 株 " + n);
    }
}

TEST_F(StringGridTest, FittedWidthsEqualMeasuringEveryText) {
    Show(0);
    // The grid is not told of the new rows; it serves here only to measure texts in its font.
    FillMixedTable(table, 5000);
    const int least = window->Grid.ColumnWidths().DefaultColWidth();
    const ColumnWidthList widths = FitColumnWidths(
        table, [&](std::string_view text) { return window->Grid.MeasureText(text); }, least,
        {[&] { return window->Grid.DigitsDrawnAlike(); }, {}});
    // The test machine's font should take the fast way, or it is not tried.
    EXPECT_TRUE(window->Grid.DigitsDrawnAlike());
    // The plain way to the same answer: the widest of all non-empty texts, captions included, but
    // at least the default width, plus a margin of 10 pixels.
    for (int col = 0; col < ColCount; ++col) {
        int widest = least;
        for (int row = 0; row < table.RowCount(); ++row)
            if (!table.Cells(col, row).empty())
                widest = std::max(widest, window->Grid.MeasureText(table.Cells(col, row)));
        EXPECT_EQ(widths[col], widest + 10) << "column " << col;
    }
}

} // namespace
