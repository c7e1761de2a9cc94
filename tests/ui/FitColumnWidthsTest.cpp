#include "ui/grid/ColumnFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One pixel per byte keeps the expected widths readable.
int ByteWidth(std::string_view text) {
    return static_cast<int>(text.size());
}

TEST(FitColumnWidths, NeverNarrowerThanDefaultPlusTen) {
    HoldingsTable grid;
    constexpr int Least = 20;
    grid.SetCell(1, 2, "short");
    const ColumnWidthList widths = FitColumnWidths(grid, ByteWidth, Least);
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(widths[col], 30);
}

TEST(FitColumnWidths, WidestTextIncludingCaptionRowWins) {
    HoldingsTable grid;
    constexpr int Least = 20;
    grid.SetCell(3, 0, std::string(40, 'c'));
    grid.SetCell(5, 4, std::string(25, 'd'));
    grid.SetCell(0, 1, std::string(21, 'n'));
    const ColumnWidthList widths = FitColumnWidths(grid, ByteWidth, Least);
    EXPECT_EQ(widths[3], 50);
    EXPECT_EQ(widths[5], 35);
    EXPECT_EQ(widths[0], 31);
    EXPECT_EQ(widths[1], 30);
}

TEST(FitColumnWidths, MeasuresEachDistinctTextOnce) {
    HoldingsTable grid;
    constexpr int Least = 20;
    grid.SetRowCount(100);
    for (int row = 1; row < 100; ++row) {
        grid.SetCell(3, row, "100");
        grid.SetCell(4, row, "100");
    }
    int measured = 0;
    const ColumnWidthList widths = FitColumnWidths(
        grid,
        [&](std::string_view text) {
            ++measured;
            return ByteWidth(text) * 20;
        },
        Least);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(widths[3], 70);
}

// A table of the given rows, each cell with the text that textOf(col, row)
// gives.
template <typename TextOf> HoldingsTable TableOf(int rows, TextOf textOf) {
    HoldingsTable table;
    table.SetRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < ColCount; ++col)
            table.SetCell(col, row, textOf(col, row));
    return table;
}

// The widths of measuring every cell of the table.
template <typename Measure>
ColumnWidthList WidthsOfMeasuringEveryCell(const HoldingsTable &table, Measure measure, int least) {
    ColumnWidthList widths{};
    for (int col = 0; col < ColCount; ++col) {
        int widest = least;
        for (int row = 0; row < table.RowCount(); ++row)
            widest = std::max(widest, measure(table.Cells(col, row)));
        widths[col] = widest + 10;
    }
    return widths;
}

// Widths come from one walk that measures each distinct text, or on a large
// table each text with its digits read as zeros, once; they must be those of
// measuring every cell, whatever the texts, when the display draws digits
// alike, and also when it does not and says so.
TEST(FitColumnWidths, GivesTheWidthsOfMeasuringEveryCell) {
    static const std::string pieces[] = {"", "1", "7", "0", "12", "x", "見本", " ", ".", "-"};
    std::mt19937 random(20270101);
    for (int round = 0; round < 40; ++round) {
        const bool digitsAlike = round % 2 == 0;
        // A digit is a pixel wide where the display draws them alike; else
        // each digit has a width of its own.
        const auto measure = [digitsAlike](std::string_view text) {
            int width = 0;
            for (char c : text)
                width += c >= '0' && c <= '9' ? (digitsAlike ? 1 : c - '0' + 1)
                                              : static_cast<unsigned char>(c) % 7 + 2;
            return width;
        };
        constexpr int Least = 5;
        const HoldingsTable grid =
            TableOf(round < 20 ? 3000 : 1 + static_cast<int>(random() % 50), [&](int col, int) {
                std::string text;
                for (int n = static_cast<int>(random() % (col + 2)); n > 0; --n)
                    text += pieces[random() % std::size(pieces)];
                return text;
            });
        const ColumnWidthList widths =
            FitColumnWidths(grid, measure, Least, {[digitsAlike] { return digitsAlike; }, {}});
        ASSERT_EQ(widths, WidthsOfMeasuringEveryCell(grid, measure, Least)) << "round " << round;
    }
}

// A font of a width for each byte that kerns "AV" a pixel closer, and bounds
// of its widths as a display's estimate gives them: exact in units finer
// than a pixel for most texts, a few pixels either way for texts with an 'x',
// and none at all for texts with a '?'. The digits are alike but in texts
// with a '?', whose bounds say nothing of them.
int KerningWidth(std::string_view text) {
    const bool unknown = text.find('?') != std::string_view::npos;
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            width += unknown ? c - '0' + 1 : 5;
        else
            width +=
                static_cast<unsigned char>(c) % 5 + 3 - (i > 0 && text[i - 1] == 'A' && c == 'V');
    }
    return width;
}

WidthBounds KerningBounds(std::string_view text) {
    const std::int64_t units = 1024LL * KerningWidth(text);
    if (text.find('?') != std::string_view::npos)
        return {0, std::numeric_limits<std::int64_t>::max()};
    if (text.find('x') != std::string_view::npos)
        return {units - 3000, units + 2000};
    return {units, units};
}

// With bounds the widths are those of measuring every cell: on tables of many texts of
// one width, of texts ordered narrow to wide and wide to narrow, and of
// texts with loose bounds or none, with and without the digits read as
// zeros.
TEST(FitColumnWidths, BoundsGiveTheWidthsOfMeasuringEveryCell) {
    static const std::string pieces[] = {"A",  "V", "AV",   "x", "?", "1",
                                         "22", "3", "見本", " ", "."};
    std::mt19937 random(20270104);
    for (int round = 0; round < 40; ++round) {
        constexpr int Least = 5;
        const HoldingsTable grid =
            TableOf(round < 20 ? 3000 : 1 + static_cast<int>(random() % 50), [&](int col, int row) {
                std::string text;
                // Column 0 grows down the table, column 1 shrinks.
                const int pieceCount = col == 0   ? row % 40
                                       : col == 1 ? 40 - row % 40
                                                  : static_cast<int>(random() % (col + 2));
                for (int n = pieceCount; n > 0; --n)
                    text += pieces[random() % (col == 8 ? 2 : std::size(pieces))];
                return text;
            });
        int measured = 0;
        const ColumnWidthList widths =
            FitColumnWidths(grid,
                            [&](std::string_view text) {
                                ++measured;
                                return KerningWidth(text);
                            },
                            Least, {{}, {KerningBounds, [round] { return round % 2 == 0; }}});
        ASSERT_EQ(widths, WidthsOfMeasuringEveryCell(grid, KerningWidth, Least))
            << "round " << round;
    }
}

TEST(FitColumnWidths, TextsOfExactBoundsNeedOneMeasuredPerColumn) {
    HoldingsTable grid;
    constexpr int Least = 5;
    grid.SetRowCount(5000);
    for (int row = 1; row < 5000; ++row) {
        grid.SetCell(2, row, std::string(row % 7 + 1, "AV."[row % 3]) + std::to_string(row));
        grid.SetCell(5, row, std::to_string(row * 7919 % 10007));
    }
    std::vector<std::string> measured;
    FitColumnWidths(grid,
                    [&](std::string_view text) {
                        measured.emplace_back(text);
                        return KerningWidth(text);
                    },
                    Least, {{}, {KerningBounds, {}}});
    EXPECT_EQ(measured.size(), 2u);
}

} // namespace
