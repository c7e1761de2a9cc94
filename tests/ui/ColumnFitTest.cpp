// The column fit from the bounds of each text's width, against laying out
// every text, in each font the tests install, on random tables of names and
// numbers as holdings have them and of whatever else a cell may hold.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestWindow.h"
#include "RandomCases.h"
#include "WidgetFont.h"
#include "ui/grid/ColumnFit.h"

namespace {

// Han, kana, half-width and full-width forms, Latin letters and punctuation, a tab, an emoji, and
// a lone 0xFF byte that is not UTF-8 at all. Pieces are joined at random, so neighbours from
// different scripts meet in one text.
const char *const Pieces[] = {
    "株", "式", "会", "社", "日", "本", "電", "気", "鉄", "道", "銀", "行", "東",   "京", "ホ",
    "ー", "ル", "デ", "ィ", "ン", "グ", "ス", "あ", "い", "う", "の", "や", "ｶ",    "ﾌﾞ", "・",
    "、", "。", "（", "）", "「", "」", "　", "１", "Ａ", "円", "々", "A",  "V",    "T",  "o",
    "r",  "y",  "W",  "f",  "i",  "l",  ".",  ",",  "-",  "'",  "\"", "(",  ")",    "&",  "/",
    " ",  "%",  "0",  "1",  "4",  "7",  "é",  "Ω",  "д",  "→",  "★",  "\t", "\xff", "😀",
};

class RandomTable : public RandomCases {
  public:
    explicit RandomTable(unsigned seed) : RandomCases(seed) {}

    std::string Name() {
        std::string name;
        // Zero pieces leave the name empty, so that the tables have empty cells too.
        for (long long n = Uniform(0, 14); n > 0; --n)
            name += Pieces[Uniform(0, std::size(Pieces) - 1)];
        return name;
    }

    // Whole numbers, prices with separators, decimals, signs and percents.
    std::string Number() {
        std::string number = Digits(Uniform(1, 9));
        // Leading zeros go, but the last digit stays, so "007" becomes "7" and "000" becomes "0".
        while (number.size() > 1 && number[0] == '0')
            number.erase(0, 1);
        switch (NextKind(5)) {
        case 1:
            // Goes from the right, so that an inserted comma does not move the places still to
            // come: "1234567" gets one at 4, then one at 1, and ends as "1,234,567". Three digits
            // or fewer get none.
            for (std::size_t at = number.size(); at > 3; at -= 3)
                number.insert(at - 3, ",");
            return number + "." + Digits(1);
        case 2:
            return "-" + number + "." + Digits(Uniform(1, 3));
        case 3:
            return number + "%";
        default:
            return number;
        }
    }

    // Row 0 is filled like the others, so the caption row counts in the fit as well. Columns 2 and
    // 8 hold names, the rest numbers.
    void Fill(HoldingsTable &table, int rows) {
        table.SetRowCount(rows);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < ColCount; ++col)
                table.SetCell(col, row, col == 2 || col == 8 ? Name() : Number());
    }
};

class ColumnFitTest : public ::testing::TestWithParam<const char *> {};

TEST_P(ColumnFitTest, BoundsGiveTheWidthsOfLayingOutEveryText) {
    const WidgetFont font(GetParam());
    HoldingsTable table;
    GridTestWindow window(table);
    const TStringGrid &grid = window.Grid;
    // Lays the text out with the grid's own font. The expected widths use this one directly, so
    // that they add nothing to the count of what the fit measured.
    const TextWidthMeasure measure = [&](std::string_view text) { return grid.MeasureText(text); };
    int measured = 0;
    const TextWidthMeasure counted = [&](std::string_view text) {
        ++measured;
        return measure(text);
    };
    int distinct = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        RandomTable(seed).Fill(table, 2000);
        const int least = grid.ColumnWidths().DefaultColWidth();
        // The check for digits drawn alike is left empty here; only the bounds are given.
        const ColumnWidthList widths =
            FitColumnWidths(table, counted, least, {{}, grid.WidthBoundsOfTexts()});
        for (int col = 0; col < ColCount; ++col) {
            std::vector<std::string> texts;
            // Starts at the least width, which also stands for a column with no text.
            int widest = least;
            for (int row = 0; row < table.RowCount(); ++row)
                if (!table.Cells(col, row).empty()) {
                    widest = std::max(widest, measure(table.Cells(col, row)));
                    texts.emplace_back(table.Cells(col, row));
                }
            std::sort(texts.begin(), texts.end());
            // std::unique drops only neighbours that are equal, hence the sort before it. The sum
            // runs over all columns and seeds, as does the count of measured texts.
            distinct += static_cast<int>(std::unique(texts.begin(), texts.end()) - texts.begin());
            // The fit adds 10 to the widest text or to the least width, whichever is larger.
            ASSERT_EQ(widths[col], widest + 10) << "seed " << seed << ", column " << col;
        }
    }
    // The font composes texts as the bounds have it, and the fit laid out
    // few of the texts.
    EXPECT_TRUE(grid.BoundsHold());
    // Equal widths alone would also come from measuring everything; this limit, a quarter of the
    // distinct texts, shows that the bounds spared the work.
    EXPECT_LT(measured, distinct / 4);
}

INSTANTIATE_TEST_SUITE_P(InstalledFonts, ColumnFitTest,
                         ::testing::Values("Sans 10", "Serif 10", "Monospace 10", "DejaVu Sans 13",
                                           "Noto Sans CJK JP 10", "Noto Serif CJK JP 10",
                                           "Noto Sans Mono CJK JP 9"),
                         [](const auto &info) {
                             std::string name = info.param;
                             // GoogleTest allows no spaces in a test's name, so "Sans 10" becomes
                             // "Sans_10".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
