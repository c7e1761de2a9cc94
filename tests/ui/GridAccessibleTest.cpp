// The grid as a screen reader sees it through ATK, with the toolkit's
// accessibility module loaded into the test itself.
#include <memory>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "GridTestWindow.h"
#include "ui/grid/GridAccessible.h"
#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/OwnedWidget.h"
#include "ui/gtk/Signal.h"

namespace {

// Owns a reference to an ATK object.
using AtkRef = GObjectRef<AtkObject>;
// Takes over a reference the caller already owns, as the atk_..._ref_... calls return. A borrowed
// pointer, such as a header from atk_table_get_column_header, must not go through here, or it
// would be released once too often.
AtkRef Own(AtkObject *object) {
    return AtkRef::Adopt(object);
}

// ATK gives null for an object without a name; that reads as empty here.
std::string Name(AtkObject *object) {
    const gchar *name = atk_object_get_name(object);
    return name ? name : "";
}

bool HasState(AtkObject *object, AtkStateType state) {
    const auto states = GObjectRef<AtkStateSet>::Adopt(atk_object_ref_state_set(object));
    return atk_state_set_contains_state(states.get(), state);
}

// The ATK signals a reader listens to, as they arrive.
struct Heard {
    std::vector<int> Focused; // child index of each active descendant
    // The first row and the number of rows, in ATK's count of data rows from 0.
    std::vector<std::pair<int, int>> Inserted;
    std::vector<std::pair<int, int>> Deleted;
    int SelectionChanges = 0;

    void OnDescendant(gpointer child) {
        Focused.push_back(atk_object_get_index_in_parent(ATK_OBJECT(child)));
    }
    void OnInserted(gint row, gint count) { Inserted.emplace_back(row, count); }
    void OnDeleted(gint row, gint count) { Deleted.emplace_back(row, count); }
    void OnSelection() { ++SelectionChanges; }
    // Keeps a copy, as the text is only lent for the length of the signal.
    void OnTextRemove(gint, gint, gchar *text) { Removed = text; }
    std::string Removed;
};

// Show must run before Cell or any use of grid, which is null until then. The order of the members
// matters: they are destroyed from the last up, so the connections go before the Heard they report
// to, and the window before the table it shows.
class GridAccessibleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // As GTK_MODULES=gail would at start-up.
        g_object_set(gtk_settings_get_default(), "gtk-modules", "gail", nullptr);
    }

    void Show(int dataRows) {
        FillTable(table, dataRows);
        window = std::make_unique<GridTestWindow>(table);
        // Borrowed from the canvas, with no reference held, so it is good only while the window
        // lives.
        grid = gtk_widget_get_accessible(window->Grid.Canvas());
        listening.push_back(
            ConnectSignal<&Heard::OnDescendant>(grid, "active-descendant-changed", &heard));
        listening.push_back(ConnectSignal<&Heard::OnInserted>(grid, "row-inserted", &heard));
        listening.push_back(ConnectSignal<&Heard::OnDeleted>(grid, "row-deleted", &heard));
        listening.push_back(ConnectSignal<&Heard::OnSelection>(grid, "selection-changed", &heard));
    }

    // Takes the table's own coordinates, with the caption row and the number column counted, as
    // the child indices do: Cell(1, 2) is child 2 * ColCount + 1.
    AtkRef Cell(int col, int row) {
        return Own(atk_object_ref_accessible_child(grid, row * ColCount + col));
    }

    HoldingsTable table;
    std::unique_ptr<GridTestWindow> window;
    AtkObject *grid = nullptr;
    Heard heard;
    std::vector<SignalConnection> listening;
};

TEST_F(GridAccessibleTest, ReadsAsATableOfDataRowsWithCaptionsAndNumbersAsHeaders) {
    Show(4);
    ASSERT_EQ(atk_object_get_role(grid), ATK_ROLE_TABLE);
    EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(grid)), 4);
    EXPECT_EQ(atk_table_get_n_columns(ATK_TABLE(grid)), 8);
    // ATK's rows and columns leave out the captions and the row numbers, so row 2, column 0 is the
    // table's row 3, column 1. The child index still counts them, which makes it 3 * ColCount + 1.
    const AtkRef code3 = Own(atk_table_ref_at(ATK_TABLE(grid), 2, 0));
    EXPECT_EQ(atk_object_get_role(code3.get()), ATK_ROLE_TABLE_CELL);
    EXPECT_EQ(Name(code3.get()), "c3");
    EXPECT_EQ(atk_object_get_index_in_parent(code3.get()), 3 * ColCount + 1);
    gchar *text = atk_text_get_text(ATK_TEXT(code3.get()), 0, -1);
    EXPECT_STREQ(text, "c3");
    g_free(text);
    EXPECT_EQ(Name(atk_table_get_column_header(ATK_TABLE(grid), 0)), "Caption1");
    EXPECT_EQ(Name(atk_table_get_row_header(ATK_TABLE(grid), 2)), "3");
    gint row = -1;
    gint column = -1;
    ASSERT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(code3.get()), &row, &column));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
}

TEST_F(GridAccessibleTest, AMillionRowsCostOnlyTheCellsAReaderAsksFor) {
    Show(1000000);
    // The caption row makes it 1000001 rows.
    ASSERT_EQ(atk_object_get_n_accessible_children(grid), 1000001 * ColCount);
    // Every cell object asked for is watched until it is gone.
    int alive = 0;
    // GObject calls this when the watched cell is disposed of, with the address of alive as its
    // data.
    const auto gone = [](gpointer count, GObject *) { --*static_cast<int *>(count); };
    for (int row = 1; row <= 5000; ++row) {
        // This reference ends with each pass, so the cells still alive after the loop are those
        // the grid keeps.
        const AtkRef cell = Cell(1, row * 100);
        ASSERT_TRUE(cell);
        g_object_weak_ref(G_OBJECT(cell.get()), gone, &alive);
        ++alive;
    }
    EXPECT_LE(alive, GridAccessible::MaxCachedCells);
    // The latest asked for is still at hand: the same object comes back.
    EXPECT_EQ(Cell(1, 500000).get(), Cell(1, 500000).get());
    // A long-evicted cell is made afresh and still reads the table.
    EXPECT_EQ(Name(Cell(1, 100).get()), "c100");
    // Has to happen while alive is still in scope, as the cells released here count it down.
    window.reset();
    EXPECT_EQ(alive, 0) << "the grid's end releases every cell it kept";
}

TEST_F(GridAccessibleTest, MovingTheCurrentCellFocusesTheNewCell) {
    Show(4);
    window->Key(GDK_Down);
    // The current cell starts at column 1, row 1, so one step down reaches row 2, reported once.
    ASSERT_EQ(heard.Focused, std::vector<int>{2 * ColCount + 1});
    EXPECT_TRUE(HasState(Cell(1, 2).get(), ATK_STATE_FOCUSED));
    EXPECT_FALSE(HasState(Cell(1, 1).get(), ATK_STATE_FOCUSED));
    window->Key(GDK_Down, GDK_SHIFT_MASK);
    EXPECT_EQ(heard.SelectionChanges, 2);
    // Shift extends the selection from table row 2 to row 3, which are ATK's rows 1 and 2. Whole
    // rows are selected, so the last column is too, though the current cell is in column 1.
    EXPECT_TRUE(atk_table_is_row_selected(ATK_TABLE(grid), 1));
    EXPECT_TRUE(atk_table_is_row_selected(ATK_TABLE(grid), 2));
    EXPECT_FALSE(atk_table_is_row_selected(ATK_TABLE(grid), 0));
    EXPECT_TRUE(HasState(Cell(8, 3).get(), ATK_STATE_SELECTED));
}

TEST_F(GridAccessibleTest, AnEmptiedCellTellsWhatTextWentAway) {
    Show(4);
    const AtkRef cell = Cell(1, 1);
    // This signal comes from the cell itself, not from the grid, so it needs a connection of its
    // own.
    listening.push_back(ConnectSignal<&Heard::OnTextRemove>(cell.get(), "text-remove", &heard));
    window->Key(GDK_Delete);
    EXPECT_EQ(heard.Removed, "c1");
    EXPECT_EQ(Name(cell.get()), "");
}

TEST_F(GridAccessibleTest, RowsAddedOrDroppedAtTheEndAreAnnouncedAndDroppedCellsTurnDefunct) {
    Show(4);
    // Held across both changes, so that the object outlives its row and can be asked for its state
    // afterwards.
    const AtkRef last = Cell(1, 4);
    table.SetRowCount(7);
    window->Grid.TableChanged();
    // The row count includes the caption row: 5 rows become 7, so the data rows go from 4 to 6 and
    // the new ones are 4 and 5, counted from 0.
    EXPECT_EQ(heard.Inserted, (std::vector<std::pair<int, int>>{{4, 2}}));
    table.SetRowCount(3);
    window->Grid.TableChanged();
    // 3 rows leave 2 data rows, so the 4 from row 2 on are gone.
    EXPECT_EQ(heard.Deleted, (std::vector<std::pair<int, int>>{{2, 4}}));
    EXPECT_TRUE(HasState(last.get(), ATK_STATE_DEFUNCT));
}

TEST_F(GridAccessibleTest, TheOpenEditorIsTheEditedCellsEditableTextChild) {
    Show(4);
    const AtkRef cell = Cell(1, 1);
    window->Key(GDK_F2);
    ASSERT_EQ(atk_object_get_n_accessible_children(cell.get()), 1);
    const AtkRef editor = Own(atk_object_ref_accessible_child(cell.get(), 0));
    EXPECT_EQ(atk_object_get_role(editor.get()), ATK_ROLE_TEXT);
    EXPECT_TRUE(HasState(editor.get(), ATK_STATE_EDITABLE));
    EXPECT_EQ(atk_object_get_parent(editor.get()), cell.get());
    // The editor is named after the caption of its column, which tells a reader what is being
    // edited.
    EXPECT_EQ(Name(editor.get()), "Caption1");
    window->Key(GDK_Escape);
    // The cell has the editor as a child only while it is open; Escape closes it.
    EXPECT_EQ(atk_object_get_n_accessible_children(cell.get()), 0);
}

TEST_F(GridAccessibleTest, CellsScrolledOutOfViewAreNotShowing) {
    Show(200);
    EXPECT_TRUE(HasState(Cell(1, 1).get(), ATK_STATE_SHOWING));
    EXPECT_FALSE(HasState(Cell(1, 200).get(), ATK_STATE_SHOWING));
    // Moves to the far end of the table, which scrolls the first row out of view and the last one
    // into it.
    window->Key(GDK_End);
    EXPECT_FALSE(HasState(Cell(1, 1).get(), ATK_STATE_SHOWING));
    EXPECT_TRUE(HasState(Cell(1, 200).get(), ATK_STATE_SHOWING));
}

// The editor may be made after the reader's side of the grid has gone, and
// must not call into it then.
TEST(GridAccessibleLifetimeTest, AnEditorMadeAfterTheReadersSideWentIsLeftAlone) {
    HoldingsTable table;
    FillTable(table, 2);
    ErrorHandOff failures;
    CellEditor editor(table, failures);
    const GridSelection selection(table.RowCount());
    const GridGeometry geometry;
    const OwnedWidget canvas(gtk_fixed_new());
    // Made while the editor is still closed, and gone before it first opens, so the opening below
    // is the first time the editor could call back into it.
    auto accessible =
        std::make_unique<GridAccessible>(canvas.get(), table, selection, geometry, editor);
    accessible.reset();
    editor.Open({1, 1}, EditStart::CaretAtEnd);
    EXPECT_TRUE(editor.IsOpen());
}

} // namespace

TEST_F(GridAccessibleTest, TheGridGoesAwayCleanlyAfterAReaderHasReadIt) {
    Show(4);
    window->Key(GDK_Down);
    window->Key(GDK_Tab);
    // The toolkit still holds the table object, as the widget that last had
    // the focus, while the grid is torn down; so does a reader.
    const AtkRef table(grid);
    // The connections go first, while the object they listen to is sure to exist. The local table
    // is the accessible object and hides the fixture's HoldingsTable of the same name.
    listening.clear();
    // The borrowed pointer is cleared so that nothing uses it after the window; from here on only
    // the local reference is asked.
    grid = nullptr;
    window.reset();
    // What the reader then asks must not reach the freed grid.
    EXPECT_TRUE(HasState(table.get(), ATK_STATE_DEFUNCT));
    // A defunct table answers as an empty one: no children, null for a child asked for, and no
    // rows.
    EXPECT_EQ(atk_object_get_n_accessible_children(table.get()), 0);
    EXPECT_EQ(atk_object_ref_accessible_child(table.get(), 0), nullptr);
    EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table.get())), 0);
}
