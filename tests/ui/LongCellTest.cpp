// Cells of any length: the grid lays out only the start of a text, and the
// editor never writes back a text cut to what it can hold.
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "GridTestWindow.h"

namespace {

// A name of many characters, three bytes each but for a few.
std::string LongName(std::size_t bytes) {
    const std::string unit = "長い銘柄名Haruvest";
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

std::string Repeat(const std::string &unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

long StatusKilobytes(const std::string &field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// How far the process's memory rose above its size at the start while body ran.
template <typename Body> long PeakGrowthBytes(Body body) {
    // Sets the peak that the kernel keeps back to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS");
    body();
    return (StatusKilobytes("VmHWM") - before) * 1024;
}

TEST(LongCellTest, DrawingALongCellTakesMemoryForWhatShowsOnly) {
    HoldingsTable table;
    // The first window loads the theme and the fonts, which stay.
    std::make_unique<GridTestWindow>(table).reset();
    const std::size_t size = 16 << 20;
    table.SetCell(2, 1, LongName(size));
    table.SetCell(2, 2, table.Cells(2, 1));
    std::unique_ptr<GridTestWindow> window;
    const long growth = PeakGrowthBytes([&] {
        window = std::make_unique<GridTestWindow>(table);
        gtk_widget_queue_draw(window->Grid.Canvas());
        window->Settle();
    });
    EXPECT_LT(growth, static_cast<long>(size / 2));
}

TEST(LongCellTest, ALongTextIsMeasuredByTheStartItShows) {
    HoldingsTable table;
    GridTestWindow window(table);
    const std::string text = LongName(1 << 20);
    const int width = window.Grid.MeasureText(text);
    EXPECT_EQ(width, window.Grid.MeasureText(text + text));
    EXPECT_EQ(width, window.Grid.MeasureText(ShownCellText(text)));
    EXPECT_GT(width, window.Grid.MeasureText(text.substr(0, 3 * ShownCellChars / 2)));
}

// Whether the editor can hold a cell is read where the cell's text lies: a
// click on a cell of 100 MB must not copy it only to find it too long.
TEST(LongCellTest, AskingToEditAHugeCellDoesNotCopyIt) {
    HoldingsTable table;
    table.SetRowCount(3);
    const std::size_t size = 100 << 20;
    table.SetCell(2, 1, LongName(size));
    GridTestWindow window(table);
    window.ClickCell(2, 1);
    const long growth = PeakGrowthBytes([&] {
        window.ClickCell(2, 1);
        window.Key(GDK_F2);
        window.Key(GDK_Return);
    });
    EXPECT_FALSE(window.Grid.IsEditing());
    EXPECT_LT(growth, static_cast<long>(size / 10));
}

struct LongText {
    const char *Name;
    std::string Text;
    bool Opens;
    friend std::ostream &operator<<(std::ostream &out, const LongText &text) {
        return out << text.Name;
    }
};

class EditorOnLongTextTest : public ::testing::TestWithParam<LongText> {};

// GtkEntry keeps at most 65534 bytes and drops the rest without a word; the
// editor opens only on what it keeps whole, so a key like BackSpace can never
// write back a cut text.
TEST_P(EditorOnLongTextTest, OpensOnlyOnWhatTheEntryHoldsWhole) {
    const LongText &param = GetParam();
    HoldingsTable table;
    table.SetRowCount(3);
    table.SetCell(2, 1, param.Text);
    GridTestWindow window(table);
    window.ClickCell(2, 1);
    for (guint key : {GDK_F2, GDK_Return}) {
        window.Key(key);
        EXPECT_EQ(window.Grid.IsEditing(), param.Opens) << gdk_keyval_name(key);
        window.Key(GDK_Escape);
    }
    window.ClickCell(2, 1);
    EXPECT_EQ(window.Grid.IsEditing(), param.Opens) << "a click on the current cell";
    window.Key(GDK_Escape);

    window.Key(GDK_F2);
    window.Key(GDK_BackSpace);
    window.Key(GDK_Down);
    const std::string &text = param.Text;
    const std::string expected = param.Opens ? text.substr(0, text.size() - 1) : text;
    // Compared whole, but only the sizes are printed.
    EXPECT_TRUE(table.Cells(2, 1) == expected)
        << table.Cells(2, 1).size() << " bytes instead of " << expected.size();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditorOnLongTextTest,
    ::testing::Values(LongText{"LongestKept", Repeat("あ", 21844) + "ab", true},
                      LongText{"OneByteMore", Repeat("あ", 21844) + "abc", false},
                      LongText{"BadByteShownInThree", Repeat("あ", 21844) + "\xFF", false},
                      LongText{"Megabytes", LongName(4 << 20), false}),
    ByCaseName);

TEST(LongCellTest, TypingOverALongCellReplacesItAndEscapeBringsItBack) {
    HoldingsTable table;
    table.SetRowCount(3);
    const std::string text = LongName(4 << 20);
    table.SetCell(2, 1, text);
    GridTestWindow window(table);
    window.ClickCell(2, 1);
    window.Type('q');
    EXPECT_TRUE(window.Grid.IsEditing());
    EXPECT_EQ(table.Cells(2, 1), "q");
    window.Key(GDK_Escape);
    EXPECT_TRUE(table.Cells(2, 1) == text) << table.Cells(2, 1).size() << " bytes";
    window.Key(GDK_Delete);
    EXPECT_EQ(table.Cells(2, 1), "");
}

} // namespace
