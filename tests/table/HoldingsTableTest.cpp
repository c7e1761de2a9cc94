#include "table/HoldingsTable.h"

#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableRows.h"
#include "table/AutoSizeGridColumns.h"
#include "table/GridException.h"
#include "table/HeaderCaptions.h"
#include "table/RenumberRows.h"

namespace {

TEST(HoldingsTable, NewTableHasCaptionRowAndFourEmptyDataRows) {
    HoldingsTable grid;
    EXPECT_EQ(grid.RowCount(), 5);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < ColCount; ++col)
            EXPECT_EQ(grid.Cells(col, row), "");
}

TEST(HoldingsTable, SetHeaderCaptionsFillsColumnsOneToEightOnly) {
    HoldingsTable grid;
    grid.SetCell(0, 0, "corner");
    SetHeaderCaptions(grid);
    const char *expected[] = {"corner",      "銘柄No",   "銘柄",   "保有株数", "取得単価",
                              "予想1株配当", "予想配当", "利回り", "割合%"};
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(grid.Cells(col, 0), expected[col]);
    for (int row = 1; row < grid.RowCount(); ++row)
        EXPECT_EQ(grid.Cells(0, row), "");
}

TEST(HoldingsTable, ShrinkingDropsTexts) {
    HoldingsTable grid;
    grid.SetCell(2, 4, "gone");
    grid.SetRowCount(3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(2, 4), "");
}

TEST(HoldingsTable, RowCountZeroIsRefusedBeforeAnythingChanges) {
    HoldingsTable grid;
    grid.SetCell(2, 3, "kept");
    try {
        grid.SetRowCount(0);
        FAIL() << "expected EGridException";
    } catch (const EGridException &e) {
        EXPECT_STREQ(e.what(), "FixedRows can't be > RowCount");
    }
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(2, 3), "kept");
}

TEST(HoldingsTable, CopyingARowCopiesTheNumberCellToo) {
    HoldingsTable grid;
    RenumberRows(grid);
    grid.SetCell(2, 1, "name");
    CopyRow(grid, 1, 3);
    EXPECT_EQ(grid.Cells(0, 3), "1");
    EXPECT_EQ(grid.Cells(2, 3), "name");
    grid.ClearRow(1);
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(grid.Cells(col, 1), "");
}

TEST(HoldingsTable, RenumberRowsWritesOneToLastAndLeavesCaptionRow) {
    HoldingsTable grid;
    grid.SetRowCount(12);
    RenumberRows(grid);
    EXPECT_EQ(grid.Cells(0, 0), "");
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(0, 11), "11");
    grid.SetRowCount(1);
    RenumberRows(grid);
    EXPECT_EQ(grid.Cells(0, 0), "");
}

TEST(HoldingsTable, MoveRowShiftsRowsBetween) {
    HoldingsTable grid;
    RenumberRows(grid);
    grid.MoveRow(3, 1);
    EXPECT_EQ(grid.Cells(0, 1), "3");
    EXPECT_EQ(grid.Cells(0, 2), "1");
    EXPECT_EQ(grid.Cells(0, 3), "2");
    grid.MoveRow(1, 4);
    EXPECT_EQ(grid.Cells(0, 4), "3");
    EXPECT_EQ(grid.Cells(0, 1), "1");
}

// One pixel per byte keeps the expected widths readable.
int ByteWidth(std::string_view text) {
    return static_cast<int>(text.size());
}

TEST(AutoSizeGridColumns, NeverNarrowerThanDefaultPlusTen) {
    HoldingsTable grid(20);
    grid.SetCell(1, 2, "short");
    AutoSizeGridColumns(grid, ByteWidth);
    for (int col = 0; col < ColCount; ++col)
        EXPECT_EQ(grid.ColWidths(col), 30);
}

TEST(AutoSizeGridColumns, WidestTextIncludingCaptionRowWins) {
    HoldingsTable grid(20);
    grid.SetCell(3, 0, std::string(40, 'c'));
    grid.SetCell(5, 4, std::string(25, 'd'));
    grid.SetCell(0, 1, std::string(21, 'n'));
    AutoSizeGridColumns(grid, ByteWidth);
    EXPECT_EQ(grid.ColWidths(3), 50);
    EXPECT_EQ(grid.ColWidths(5), 35);
    EXPECT_EQ(grid.ColWidths(0), 31);
    EXPECT_EQ(grid.ColWidths(1), 30);
}

TEST(AutoSizeGridColumns, MeasuresEachDistinctTextOnce) {
    HoldingsTable grid(20);
    grid.SetRowCount(100);
    for (int row = 1; row < 100; ++row) {
        grid.SetCell(3, row, "100");
        grid.SetCell(4, row, "100");
    }
    int measured = 0;
    AutoSizeGridColumns(grid, [&](std::string_view text) {
        ++measured;
        return ByteWidth(text) * 20;
    });
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(grid.ColWidths(3), 70);
}

// Widths come from one walk that measures each distinct text, or on a large
// table each text with its digits read as zeros, once; they must be those of
// measuring every cell, whatever the texts, when the display draws digits
// alike, and also when it does not and says so.
TEST(AutoSizeGridColumns, GivesTheWidthsOfMeasuringEveryCell) {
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
        HoldingsTable grid(5);
        grid.SetRowCount(round < 20 ? 3000 : 1 + static_cast<int>(random() % 50));
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < ColCount; ++col) {
                std::string text;
                for (int n = static_cast<int>(random() % (col + 2)); n > 0; --n)
                    text += pieces[random() % std::size(pieces)];
                grid.SetCell(col, row, text);
            }
        AutoSizeGridColumns(grid, measure, [digitsAlike] { return digitsAlike; });
        for (int col = 0; col < ColCount; ++col) {
            int widest = grid.DefaultColWidth();
            for (int row = 0; row < grid.RowCount(); ++row)
                widest = std::max(widest, measure(grid.Cells(col, row)));
            ASSERT_EQ(grid.ColWidths(col), widest + 10) << "round " << round << ", column " << col;
        }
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
TEST(AutoSizeGridColumns, BoundsGiveTheWidthsOfMeasuringEveryCell) {
    static const std::string pieces[] = {"A",  "V", "AV",   "x", "?", "1",
                                         "22", "3", "見本", " ", "."};
    std::mt19937 random(20270104);
    for (int round = 0; round < 40; ++round) {
        HoldingsTable grid(5);
        grid.SetRowCount(round < 20 ? 3000 : 1 + static_cast<int>(random() % 50));
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < ColCount; ++col) {
                std::string text;
                // Column 0 grows down the table, column 1 shrinks.
                const int pieceCount = col == 0   ? row % 40
                                       : col == 1 ? 40 - row % 40
                                                  : static_cast<int>(random() % (col + 2));
                for (int n = pieceCount; n > 0; --n)
                    text += pieces[random() % (col == 8 ? 2 : std::size(pieces))];
                grid.SetCell(col, row, text);
            }
        int measured = 0;
        AutoSizeGridColumns(grid,
                            [&](std::string_view text) {
                                ++measured;
                                return KerningWidth(text);
                            },
                            {}, {KerningBounds, [round] { return round % 2 == 0; }});
        for (int col = 0; col < ColCount; ++col) {
            int widest = grid.DefaultColWidth();
            for (int row = 0; row < grid.RowCount(); ++row)
                widest = std::max(widest, KerningWidth(grid.Cells(col, row)));
            ASSERT_EQ(grid.ColWidths(col), widest + 10) << "round " << round << ", column " << col;
        }
    }
}

TEST(AutoSizeGridColumns, TextsOfExactBoundsNeedOneMeasuredPerColumn) {
    HoldingsTable grid(5);
    grid.SetRowCount(5000);
    for (int row = 1; row < 5000; ++row) {
        grid.SetCell(2, row, std::string(row % 7 + 1, "AV."[row % 3]) + std::to_string(row));
        grid.SetCell(5, row, std::to_string(row * 7919 % 10007));
    }
    std::vector<std::string> measured;
    AutoSizeGridColumns(grid,
                        [&](std::string_view text) {
                            measured.emplace_back(text);
                            return KerningWidth(text);
                        },
                        {}, {KerningBounds, {}});
    EXPECT_EQ(measured.size(), 2u);
}

} // namespace

namespace {

TEST(HoldingsTableCells, CopyingACellsOwnTextSurvivesTheStoreGrowing) {
    HoldingsTable grid;
    grid.SetCell(2, 1, "見本 商事");
    // Each copy appends, so the store grows under the text being copied.
    for (int i = 0; i < 20000; ++i)
        grid.SetCell(2, 1 + (i + 1) % 4, grid.Cells(2, 1 + i % 4));
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(grid.Cells(2, row), "見本 商事");
    EXPECT_EQ(grid.Cells(2, 1).data(), std::string("見本 商事"));
}

TEST(HoldingsTableCells, OverwrittenTextsAreReclaimedAndLiveOnesKept) {
    HoldingsTable grid;
    grid.SetRowCount(101);
    const std::string filler(1000, 'x');
    for (int round = 0; round < 500; ++round)
        for (int row = 1; row <= 100; ++row)
            grid.SetCell(3, row, filler + std::to_string(round * 1000 + row));
    for (int row = 1; row <= 100; ++row)
        EXPECT_EQ(grid.Cells(3, row), filler + std::to_string(499 * 1000 + row));
    // 50 MB were written; what stays is bounded by the live texts and the
    // garbage allowed before a compaction.
    EXPECT_LT(grid.StoredTextBytes(), 40u << 20);
}

// Filling empty columns of a big table, as the first calculation after an
// import does, adds texts without moving those already held: the store is
// never copied whole, nor held twice, however much it grows.
TEST(HoldingsTableCells, TextsStayWhereTheyLieWhileTheStoreGrows) {
    HoldingsTable grid;
    grid.SetRowCount(200001);
    RenumberRows(grid);
    const char *const first = grid.Cells(0, 1).data();
    const char *const last = grid.Cells(0, 200000).data();
    for (int col = 6; col < ColCount; ++col)
        for (int row = 1; row < grid.RowCount(); ++row)
            grid.SetCell(col, row, "12345678901234567890123456789012345678901234567890");
    EXPECT_GT(grid.StoredTextBytes(), 30u << 20);
    EXPECT_EQ(grid.Cells(0, 1).data(), first);
    EXPECT_EQ(grid.Cells(0, 200000).data(), last);
    EXPECT_EQ(grid.Cells(0, 200000), "200000");
}

TEST(HoldingsTableCells, RowsCopiedByCopyRowStayIndependent) {
    HoldingsTable grid;
    SetRow(grid, 1, {"1", "a", "b"});
    CopyRow(grid, 1, 2);
    grid.SetCell(1, 1, "changed");
    EXPECT_EQ(grid.Rows(2), (TableRow{"1", "a", "b"}));
    EXPECT_EQ(grid.Rows(1), (TableRow{"1", "changed", "b"}));
}

TEST(HoldingsTableRows, PermuteDataRowsPutsEachRowWhereTheOrderSays) {
    HoldingsTable grid;
    grid.SetRowCount(7);
    grid.SetCell(1, 0, "caption");
    for (int row = 1; row < 7; ++row)
        grid.SetCell(1, row, "r" + std::to_string(row));
    std::vector<int> order{3, 1, 2, 6, 5, 4};
    std::vector<int> work(2 * order.size());
    grid.PermuteDataRows(IntSlots(order.data(), order.size()), IntSlots(work.data(), work.size()));
    const char *expected[] = {"caption", "r3", "r1", "r2", "r6", "r5", "r4"};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(grid.Cells(1, row), expected[row]) << "row " << row;
}

} // namespace

namespace {

TEST(HoldingsTableCells, AShorterTextIsWrittenOverTheOldOne) {
    HoldingsTable grid;
    grid.SetRowCount(1001);
    RenumberRows(grid);
    const std::size_t stored = grid.StoredTextBytes();
    RenumberRows(grid);
    grid.SetCell(2, 1, "abcdef");
    grid.SetCell(2, 1, grid.Cells(2, 1).substr(2));
    EXPECT_EQ(grid.Cells(2, 1), "cdef");
    EXPECT_EQ(std::string(grid.Cells(2, 1).data()), "cdef");
    EXPECT_EQ(grid.Cells(0, 1000), "1000");
    EXPECT_EQ(grid.StoredTextBytes(), stored + 7);
}

} // namespace
