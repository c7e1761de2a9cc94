#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table/HoldingsTable.h"
#include "table/RenumberRows.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"

namespace {

using Content = std::vector<TableRow>;

Content ContentOf(const HoldingsTable &table) {
    Content rows;
    for (int row = 0; row < table.RowCount(); ++row)
        rows.push_back(table.Rows(row));
    return rows;
}

// Random edits of every kind on a small table, many of them writing a text
// that the cell already holds or putting rows back in their order, and now
// and then the table put back as a copy of an earlier one. The content name
// is what a close goes by to skip the pass over the whole table, so a name
// met again must always stand for the same content.
class ContentNameRun {
  public:
    explicit ContentNameRun(unsigned seed) : random_(seed) {}

    std::string Step() {
        switch (Pick(0, 11)) {
        case 0:
        case 1:
        case 2: {
            const int col = Pick(0, ColCount - 1), row = AnyRow();
            table_.SetCell(col, row, Texts[Pick(0, std::size(Texts) - 1)]);
            return "set a cell";
        }
        case 3: {
            const int col = Pick(0, ColCount - 1), row = AnyRow();
            table_.SetCell(col, AnyRow(), table_.Cells(col, row));
            return "copy a cell";
        }
        case 4:
            table_.SetRowCount(Pick(1, 12));
            return "set the row count";
        case 5:
            table_.ClearRow(AnyRow());
            return "clear a row";
        case 6:
            table_.MoveRow(AnyRow(), AnyRow());
            return "move a row";
        case 7:
            SortGridByColumnAndRenumber(table_, Pick(1, ColCount - 1));
            return "sort";
        case 8:
            if (Pick(0, 1))
                InsertRowsForSelection(table_, AnyRow(), Pick(1, 3));
            else
                DeleteSelectedRows(table_, AnyRow(), 1);
            return "insert or delete";
        case 9:
            RenumberRows(table_);
            return "renumber";
        case 10:
            table_.SetCell(Pick(1, ColCount - 1), AnyRow(), "");
            return "empty a cell";
        default:
            if (kept_.empty() || Pick(0, 1)) {
                kept_.push_back(table_);
                return "keep a copy";
            }
            table_ = kept_[static_cast<std::size_t>(Pick(0, static_cast<int>(kept_.size()) - 1))];
            return "put a copy back";
        }
    }

    // Notes the content under its name; fails where the name stood for other
    // content before.
    ::testing::AssertionResult NameStandsForOneContent() {
        const auto [entry, fresh] = seen_.emplace(table_.ContentName(), ContentOf(table_));
        if (fresh || entry->second == ContentOf(table_))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "name " << entry->first << " met again for "
                                             << "other content";
    }

  private:
    static constexpr const char *Texts[] = {"", "1", "2", "10", "見本", "1,000", "-5", "x"};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    int AnyRow() { return Pick(0, table_.RowCount() - 1); }

    std::mt19937 random_;
    HoldingsTable table_;
    std::vector<HoldingsTable> kept_;
    std::map<std::uint64_t, Content> seen_;
};

TEST(ContentName, IsNeverTheSameForDifferentContent) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        ContentNameRun run(seed);
        for (int step = 1; step <= 3000; ++step) {
            const std::string done = run.Step();
            ASSERT_TRUE(run.NameStandsForOneContent())
                << "seed " << seed << ", step " << step << " (" << done << ")";
        }
    }
}

// The other way round, as far as a close needs it: nothing done, or only a
// cell's own text written again, keeps the name.
TEST(ContentName, StaysWhileNothingChanges) {
    HoldingsTable table;
    table.SetCell(2, 1, "見本");
    const std::uint64_t name = table.ContentName();
    EXPECT_EQ(table.ContentName(), name);
    table.SetCell(2, 1, "見本");
    table.SetCell(3, 1, "");
    table.MoveRow(2, 2);
    EXPECT_EQ(table.ContentName(), name);
    table.SetCell(2, 1, "見本 ");
    EXPECT_NE(table.ContentName(), name);
}

} // namespace
