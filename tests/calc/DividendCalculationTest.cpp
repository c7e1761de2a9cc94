/*
 * Fills a HoldingsTable with share counts, prices and dividends per share as text, runs
 * CalculateDividends on it, and compares the cells it wrote and the result it returned with
 * expected texts. The fixture owns the table, and the parameterised suites run one test body over
 * completed runs and another over runs that stop at a bad row. The last test compares repeated
 * runs on one table with runs on a fresh copy, over random texts and edits. There the copy must be
 * made before the table's own run, since that run writes into the table.
 */
#include "calc/DividendCalculation.h"
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"

namespace {

// A failure message is this text followed by the trimmed dividend per share of the row that
// stopped the run, so a blank row gives the prefix alone.
const std::string Failure = "空白行もしくは数字以外を取り除いてください:";
const std::string TotalPrefix = "合計配当金額 = ";

// Texts for columns 3, 4 and 5. They stay strings so that a case can hold spaces, thousands commas
// or text that is no number.
struct Holding {
    std::string Shares;
    std::string Price;
    std::string DividendPerShare;
};

// A table of the given holdings whose result columns hold a marker, so that
// a test sees which cells a run wrote.
class DividendCalculationTest : public testing::Test {
  protected:
    // Row 0 is the caption row, so the table gets one row more than there are holdings, and
    // holding i lands in row i + 1.
    void Fill(const std::vector<Holding> &holdings) {
        table.SetRowCount(static_cast<int>(holdings.size()) + 1);
        for (int row = 1; row <= static_cast<int>(holdings.size()); ++row) {
            const Holding &h = holdings[row - 1];
            table.SetCell(0, row, std::to_string(row));
            table.SetCell(1, row, "code");
            table.SetCell(2, row, "name");
            table.SetCell(3, row, h.Shares);
            table.SetCell(4, row, h.Price);
            table.SetCell(5, row, h.DividendPerShare);
            for (int col = 6; col <= 8; ++col) {
                table.SetCell(col, row, "old");
            }
        }
    }
    std::string Cell(int col, int row) const { return std::string(table.Cells(col, row)); }

    HoldingsTable table;
};

// Row 1 gives 100 * 60 = 6000 and a yield of 60 / 2500 = 2.40 %; row 2 gives 200 * 35.5 = 7100 and
// 2.88 %. Of the total of 13100 these are 45.8 % and 54.2 %. Column 5 comes back trimmed, while
// the price keeps its comma.
TEST_F(DividendCalculationTest, TwoHoldingsGiveTheirColumnsAndTheTotal) {
    Fill({{"100", "2,500", "60"}, {"200", "1,234", " 35.5 "}});
    const CalculationResult result = CalculateDividends(table);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.TotalLine, TotalPrefix + "13,100");
    const std::vector<std::vector<std::string>> expected = {
        {"2,500", "60", "6000", "2.40", "45.8"}, {"1,234", "35.5", "7100", "2.88", "54.2"}};
    for (int row = 1; row <= 2; ++row) {
        for (int col = 4; col <= 8; ++col) {
            EXPECT_EQ(Cell(col, row), expected[row - 1][col - 4]) << col << "," << row;
        }
    }
    EXPECT_EQ(Cell(1, 1), "code");
    EXPECT_EQ(Cell(0, 2), "2");
}

// The second run reads the cells that the first one left, with column 5 already trimmed. The
// snapshot is taken between the two, and the caption row is compared as well.
TEST_F(DividendCalculationTest, SecondRunOverItsOwnResultWritesTheSameTexts) {
    Fill({{"100", "2,500", "60"}, {"200", "1,234", " 35.5 "}});
    CalculateDividends(table);
    const HoldingsTable first = table;
    const CalculationResult again = CalculateDividends(table);
    EXPECT_TRUE(again.Ok());
    for (int row = 0; row < table.RowCount(); ++row) {
        EXPECT_EQ(table.Rows(row), first.Rows(row));
    }
}

// With the caption row alone there is no holding to work out: the run still succeeds, and must not
// take row 0 for data.
TEST_F(DividendCalculationTest, EmptyTableOnlySetsTheTotalToZero) {
    table.SetRowCount(1);
    table.SetCell(5, 0, "予想1株配当");
    const CalculationResult result = CalculateDividends(table);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.TotalLine, TotalPrefix + "0");
    EXPECT_EQ(Cell(5, 0), "予想1株配当");
    EXPECT_EQ(Cell(6, 0), "");
}

// Columns6To8 has one entry for each holding, in order. The test loops over these entries, so a
// holding without one would go unchecked. TotalText leaves out the prefix.
struct RowCase {
    std::string Name;
    std::vector<Holding> Holdings;
    std::vector<std::vector<std::string>> Columns6To8;
    std::string TotalText;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const RowCase &c, std::ostream *out) {
    *out << c.Name;
}

class CompletedRunTest : public DividendCalculationTest,
                         public testing::WithParamInterface<RowCase> {};

TEST_P(CompletedRunTest, WritesColumnsSixToEightAndTheTotal) {
    Fill(GetParam().Holdings);
    const CalculationResult result = CalculateDividends(table);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_EQ(result.TotalLine, TotalPrefix + GetParam().TotalText);
    for (std::size_t i = 0; i < GetParam().Columns6To8.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        for (int col = 6; col <= 8; ++col) {
            EXPECT_EQ(Cell(col, row), GetParam().Columns6To8[i][col - 6]) << col << "," << row;
        }
    }
}

// Ties round away from zero: 0.5 / 400 is 0.125 %, written 0.13, and a total of 0.5 is written 1.
// In TotalAddsTheWrittenValues 0.3 + 7.7 = 8, so the shares 3.75 and 96.25 become 3.8 and 96.3.
// Division by zero follows floating point: 6000 / 0 is +Inf and 0 / 0 is Nan. Infinities of both
// signs add up to a NaN, which the total line shows as 0. A total of -0.3 keeps its sign as -0,
// but a yield of -0.0003 % is written 0.00.
INSTANTIATE_TEST_SUITE_P(
    Tables, CompletedRunTest,
    testing::Values(
        RowCase{"YieldTieGoesUp", {{"1", "400", "0.5"}}, {{"0.5", "0.13", "100.0"}}, "1"},
        RowCase{"TotalAddsTheWrittenValues",
                {{"3", "10", "0.1"}, {"7", "10", "1.1"}},
                {{"0.3", "1.00", "3.8"}, {"7.7", "11.00", "96.3"}},
                "8"},
        RowCase{"ZeroPriceByDividendSign",
                {{"100", "0", "60"}, {"100", "0", "0"}, {"100", "0", "-60"}},
                {{"6000", "+Inf", "+Inf"}, {"0", "Nan", "Nan"}, {"-6000", "-Inf", "-Inf"}},
                "0"},
        RowCase{"ZeroPriceWithNonZeroTotal",
                {{"100", "0", "60"}, {"100", "1,000", "40"}},
                {{"6000", "+Inf", "60.0"}, {"4000", "4.00", "40.0"}},
                "10,000"},
        RowCase{"AllDividendsZero",
                {{"100", "100", "0"}, {"5", "100", "0"}},
                {{"0", "0.00", "Nan"}, {"0", "0.00", "Nan"}},
                "0"},
        RowCase{"LoneFullStopIsZero", {{"100", "1,000", "."}}, {{"0", "0.00", "Nan"}}, "0"},
        RowCase{"InfiniteDividend",
                {{"100", "1000", "inf"}, {"100", "1000", "60"}},
                {{"+Inf", "+Inf", "Nan"}, {"6000", "6.00", "0.0"}},
                "+Inf"},
        RowCase{"InfinitiesOfBothSigns",
                {{"100", "1000", "inf"}, {"100", "1000", "-inf"}},
                {{"+Inf", "+Inf", "Nan"}, {"-Inf", "-Inf", "Nan"}},
                "0"},
        RowCase{"NegativeTotalBelowOne",
                {{"100", "1000", "-0.003"}},
                {{"-0.3", "0.00", "100.0"}},
                "-0"},
        RowCase{"ProductOverflows",
                {{"1e200", "1e200", "1e200"}},
                {{"+Inf", "100.00", "Nan"}},
                "+Inf"}),
    ByCaseName);

// FailingRow is a table row, counted from 1. DividendWritten tells whether that row's column 6 was
// filled before the run stopped, which depends on the field that failed.
struct FailureCase {
    std::string Name;
    std::vector<Holding> Holdings;
    int FailingRow;
    std::string MessageTail;
    bool DividendWritten;
};

void PrintTo(const FailureCase &c, std::ostream *out) {
    *out << c.Name;
}

class FailedRunTest : public DividendCalculationTest,
                      public testing::WithParamInterface<FailureCase> {};

// Rows are worked through in order, so those above the failing one have columns 6 and 7, and those
// below are untouched. Column 8 needs the total of all rows, so a failed run leaves it alone
// everywhere.
TEST_P(FailedRunTest, StopsAtTheRowAndLeavesThePartialState) {
    const FailureCase &c = GetParam();
    Fill(c.Holdings);
    const CalculationResult result = CalculateDividends(table);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.TotalLine, "");
    EXPECT_EQ(result.Message, Failure + c.MessageTail);
    for (int row = 1; row < table.RowCount(); ++row) {
        const std::string trimmed = TrimText(c.Holdings[row - 1].DividendPerShare);
        // The failing row is trimmed too: the dividend text is written back before the row is
        // given up.
        EXPECT_EQ(Cell(5, row),
                  row <= c.FailingRow ? trimmed : c.Holdings[row - 1].DividendPerShare);
        EXPECT_EQ(Cell(8, row), "old");
        EXPECT_EQ(Cell(4, row), c.Holdings[row - 1].Price);
        if (row < c.FailingRow) {
            EXPECT_NE(Cell(6, row), "old");
            EXPECT_NE(Cell(7, row), "old");
        } else {
            // Both sides are truth values: column 6 may differ from the marker in the failing row
            // alone, and there just when the case says so.
            EXPECT_EQ(Cell(6, row) != "old", row == c.FailingRow && c.DividendWritten) << row;
            EXPECT_EQ(Cell(7, row), "old");
        }
    }
}

// A comma is accepted in the price but not in the shares, so "1,000" shares stop the run at a row
// whose price "2,500" would pass. The message still ends in the dividend, 60, and not in the text
// at fault.
INSTANTIATE_TEST_SUITE_P(
    Tables, FailedRunTest,
    testing::Values(
        FailureCase{
            "BlankRowUnderCompleteRows",
            {{"100", "2,500", "60"}, {"200", "1,234", "35.5"}, {"", "", ""}, {"1", "1", "1"}},
            3,
            "",
            false},
        FailureCase{"CommaInShares", {{"1,000", "2,500", "60"}}, 1, "60", false},
        FailureCase{"PriceNotANumber", {{"100", "1", "1"}, {"100", "abc", "60"}}, 2, "60", true},
        FailureCase{"DividendWithUnit", {{"100", "1", " 12.5円 "}}, 1, "12.5円", false}),
    ByCaseName);

// Pins the value itself, 100 * 60 = 6000, where the suite above sees just that the marker has
// gone.
TEST_F(DividendCalculationTest, PriceFailureWritesTheDividendFirst) {
    Fill({{"100", "abc", "60"}});
    CalculateDividends(table);
    EXPECT_EQ(Cell(6, 1), "6000");
    EXPECT_EQ(Cell(7, 1), "old");
}

} // namespace

namespace {

// The same texts under a name of its own, so that a run on it works every
// row out afresh.
HoldingsTable FreshCopy(const HoldingsTable &table) {
    HoldingsTable copy = table;
    const std::string kept(copy.Cells(1, 0));
    // Changing a caption and putting it back leaves every text equal but counts as an edit. The
    // calculation takes its numbers from the rows below, so its answer stays the same.
    copy.SetCell(1, 0, kept + "x");
    copy.SetCell(1, 0, kept);
    return copy;
}

// An ASSERT leaves just this function, so the caller goes on with its next run. The row counts are
// compared first because the loop indexes both tables by the same row.
void ExpectSameRun(const HoldingsTable &table, const CalculationResult &result,
                   const HoldingsTable &fresh, const CalculationResult &freshResult,
                   const std::string &where) {
    EXPECT_EQ(result.TotalLine, freshResult.TotalLine) << where;
    EXPECT_EQ(result.Message, freshResult.Message) << where;
    ASSERT_EQ(table.RowCount(), fresh.RowCount()) << where;
    for (int row = 0; row < table.RowCount(); ++row)
        ASSERT_EQ(table.Rows(row), fresh.Rows(row)) << where << ", row " << row;
}

// A run on a table that nothing changed since the last run answers without
// working the rows out again; over random tables and random edits between
// the runs, it answers and writes as a run that works out every row.
TEST(RepeatedCalculation, AnswersAsARunThatWorksOutEveryRow) {
    // The fixed seed repeats the same draws, so the round and run named in a failure can be
    // reached again with the same build.
    std::mt19937 random(20270104);
    const char *const numbers[] = {"100", "2,500", " 35.5 ", "0", "1e3", "-7", "12.345", "x", ""};
    const auto any = [&] { return numbers[random() % std::size(numbers)]; };
    for (int round = 0; round < 200; ++round) {
        HoldingsTable table;
        // Two to seven rows, thus at least one holding; the edit below takes a remainder by
        // RowCount() - 1, which must not be zero.
        table.SetRowCount(2 + static_cast<int>(random() % 6));
        // Seven cells in eight draw from the first three texts, and the rest from the whole list,
        // where "x" and the empty text can stop a run.
        for (int row = 1; row < table.RowCount(); ++row)
            for (int col = 3; col <= 5; ++col)
                table.SetCell(col, row, random() % 8 ? numbers[random() % 3] : any());
        for (int run = 0; run < 4; ++run) {
            // About half the runs follow no edit. An edit may also hit the result columns 6 to 8,
            // which the next run has to write again.
            if (random() % 2)
                table.SetCell(3 + static_cast<int>(random() % 6),
                              1 + static_cast<int>(random() % (table.RowCount() - 1)), any());
            HoldingsTable fresh = FreshCopy(table);
            // On a thread of its own, so that it leaves alone what this
            // thread's runs remember of the last one.
            CalculationResult freshResult;
            // Joined at once, so that fresh and freshResult are complete before they are compared.
            std::thread([&] { freshResult = CalculateDividends(fresh); }).join();
            const CalculationResult result = CalculateDividends(table);
            ExpectSameRun(table, result, fresh, freshResult,
                          "round " + std::to_string(round) + ", run " + std::to_string(run));
        }
    }
}

} // namespace
