// The grid's parts take their colours from the widget's style, as a theme
// gives them: each part and state here has a colour of its own, so a pixel
// shows which part of the style it came from.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "GridTestWindow.h"
#include "ui/gtk/GObjectRef.h"

namespace {

struct Rgb {
    int Red;
    int Green;
    int Blue;
    auto operator<=>(const Rgb &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Rgb &c) {
    return out << "(" << c.Red << "," << c.Green << "," << c.Blue << ")";
}

GdkColor Gdk(const Rgb &c) {
    return {0, guint16(c.Red * 257), guint16(c.Green * 257), guint16(c.Blue * 257)};
}

// The colours of one state of the style.
struct StateColours {
    Rgb Base;
    Rgb Text;
    Rgb Bg;
    Rgb Fg;
};

// What a part shows: its background and the colour of its text.
struct Shown {
    Rgb Background;
    Rgb Text;
};

constexpr StateColours Normal{{20, 24, 28}, {200, 210, 220}, {40, 40, 48}, {230, 220, 100}};
// Faint, as a theme makes a disabled widget's colours.
constexpr StateColours Insensitive{{60, 60, 60}, {96, 96, 96}, {70, 66, 62}, {110, 106, 100}};
constexpr StateColours Selected{{40, 80, 160}, {250, 250, 200}, {0, 0, 0}, {0, 0, 0}};
constexpr StateColours HardToReadSelected{{40, 80, 160}, {70, 110, 190}, {0, 0, 0}, {0, 0, 0}};

struct ColourCase {
    const char *Name;
    bool Sensitive;
    StateColours Selection;
    Shown Cell;
    Shown SelectedCell;
    Shown FixedCell;
    // The line between data cells.
    Rgb Line;
};

void PrintTo(const ColourCase &c, std::ostream *out) {
    *out << c.Name;
}

constexpr Shown NormalCell{Normal.Base, Normal.Text};
constexpr Shown NormalFixedCell{Normal.Bg, Normal.Fg};
// A quarter of the way from the cells' background to their text.
constexpr Rgb NormalLine{65, 70, 76};

const ColourCase Cases[] = {
    {"Sensitive",
     true,
     Selected,
     NormalCell,
     {Selected.Base, Selected.Text},
     NormalFixedCell,
     NormalLine},
    {"SelectionTextHardToRead",
     true,
     HardToReadSelected,
     NormalCell,
     {HardToReadSelected.Base, {255, 255, 255}},
     NormalFixedCell,
     NormalLine},
    // A disabled grid keeps the theme's faint text, selected or not.
    {"Insensitive",
     false,
     Selected,
     {Insensitive.Base, Insensitive.Text},
     {Insensitive.Base, Insensitive.Text},
     {Insensitive.Bg, Insensitive.Fg},
     {69, 69, 69}},
};

class GridColoursTest : public ::testing::TestWithParam<ColourCase> {
  protected:
    void SetUp() override {
        FillTable(table, 4);
        // Full squares: their inside is the text colour itself, unblended.
        table.SetCell(2, 0, "■■");
        for (int row = 1; row <= 4; ++row) {
            table.SetCell(0, row, "■");
            table.SetCell(2, row, "■■");
        }
        window = std::make_unique<GridTestWindow>(table);
        GtkWidget *canvas = window->Grid.Canvas();
        const ColourCase &c = GetParam();
        const std::pair<GtkStateType, StateColours> states[] = {
            {GTK_STATE_NORMAL, Normal},
            {GTK_STATE_SELECTED, c.Selection},
            {GTK_STATE_INSENSITIVE, Insensitive},
        };
        for (const auto &[state, colours] : states) {
            const GdkColor base = Gdk(colours.Base), text = Gdk(colours.Text);
            const GdkColor bg = Gdk(colours.Bg), fg = Gdk(colours.Fg);
            gtk_widget_modify_base(canvas, state, &base);
            gtk_widget_modify_text(canvas, state, &text);
            gtk_widget_modify_bg(canvas, state, &bg);
            gtk_widget_modify_fg(canvas, state, &fg);
        }
        // Row 3 selected; the current cell's focus frame lies in column 4.
        window->ClickCell(4, 3);
        gtk_widget_set_sensitive(canvas, c.Sensitive);
        window->Settle();
        const GridGeometry &geometry = window->Grid.Geometry();
        pixbuf = GObjectRef<GdkPixbuf>::Adopt(
            gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(canvas), nullptr, 0, 0, 0,
                                         0, geometry.ViewWidth(), geometry.ViewHeight()));
        ASSERT_TRUE(pixbuf);
    }

    Rgb Pixel(int x, int y) const {
        const guchar *p = gdk_pixbuf_get_pixels(pixbuf.get()) +
                          y * gdk_pixbuf_get_rowstride(pixbuf.get()) +
                          x * gdk_pixbuf_get_n_channels(pixbuf.get());
        return {p[0], p[1], p[2]};
    }

    // How often each colour shows inside a cell's lines.
    std::map<Rgb, int> CellColours(int col, int row) const {
        const GridGeometry &geometry = window->Grid.Geometry();
        std::map<Rgb, int> counts;
        for (int y = geometry.RowTop(row) + 2; y < geometry.RowTop(row) + geometry.RowHeight() - 2;
             ++y)
            for (int x = geometry.ColLeft(col) + 2;
                 x < geometry.ColLeft(col) + geometry.ColWidth(col) - 2; ++x)
                ++counts[Pixel(x, y)];
        return counts;
    }

    // The colour most of a cell wears, and whether its text colour shows.
    void ExpectCell(int col, int row, const Shown &shown) const {
        SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
        const std::map<Rgb, int> counts = CellColours(col, row);
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](auto &a, auto &b) { return a.second < b.second; });
        EXPECT_EQ(most->first, shown.Background);
        EXPECT_TRUE(counts.contains(shown.Text)) << "no pixel of " << shown.Text;
    }

    HoldingsTable table;
    std::unique_ptr<GridTestWindow> window;
    GObjectRef<GdkPixbuf> pixbuf;
};

TEST_P(GridColoursTest, EachPartTakesItsColoursFromTheStyle) {
    const ColourCase &c = GetParam();
    ExpectCell(2, 2, c.Cell);
    ExpectCell(2, 3, c.SelectedCell);
    ExpectCell(2, 0, c.FixedCell);
    ExpectCell(0, 2, c.FixedCell);
    // The line along the right of a data cell, off by at most one for the
    // rounding of a mixed colour.
    const GridGeometry &geometry = window->Grid.Geometry();
    const Rgb line = Pixel(geometry.ColLeft(3) - 1, geometry.RowTop(2) + 3);
    EXPECT_LE(std::abs(line.Red - c.Line.Red), 1) << line;
    EXPECT_LE(std::abs(line.Green - c.Line.Green), 1) << line;
    EXPECT_LE(std::abs(line.Blue - c.Line.Blue), 1) << line;
}

INSTANTIATE_TEST_SUITE_P(Styles, GridColoursTest, testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
