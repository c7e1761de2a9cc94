// The table's text store against the plainest model of a table there is: one
// std::string a cell. Random runs of the operations that move texts about in
// the store (writing, writing over, writing a cell's own or another cell's
// text, compaction, loading a file's bytes in place, copying the table,
// changing the row count and reordering rows) must leave every cell reading
// what the model holds.
//
// Each run is seeded; a failure names its seed and step. To repeat one run,
// or to run longer: HARUVEST_CELLSTORE_SEED=7 HARUVEST_CELLSTORE_STEPS=100000.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "table/HoldingsTable.h"

namespace {

long FromEnvironment(const char *variable, long otherwise) {
    const char *text = std::getenv(variable);
    return text != nullptr ? std::atol(text) : otherwise;
}

// Garbage is reclaimed only beyond 16 MiB, so a run writes big texts and
// then small ones over them to make the table compact now and then.
const std::string BigText(6 << 20, 'b');
constexpr int MostRows = 40;

// The model: the texts of a table, row by row.
struct Model {
    int Rows = 5;
    std::vector<std::string> Cells = std::vector<std::string>(5 * ColCount);

    std::string &At(int col, int row) {
        return Cells[static_cast<std::size_t>(row) * ColCount + col];
    }
    void SetRowCount(int n) {
        Rows = n;
        Cells.resize(static_cast<std::size_t>(n) * ColCount);
    }
    // Rows in the order the table's RotateRows, MoveRow and PermuteDataRows
    // would leave them, given which old row each new row is.
    void Reorder(const std::vector<int> &from) {
        std::vector<std::string> moved(Cells.size());
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < ColCount; ++col)
                moved[static_cast<std::size_t>(row) * ColCount + col] =
                    std::move(At(col, from[static_cast<std::size_t>(row)]));
        Cells = std::move(moved);
    }
};

class CellStoreRun {
  public:
    explicit CellStoreRun(unsigned seed) : random_(seed) {}

    // Does one random operation on both the table and the model and says
    // what it did. Growing the garbage to a compaction takes some big texts
    // in a row, so loading and copying, which start afresh or copy the
    // garbage too, are rare.
    std::string Step() {
        using Operation = std::string (CellStoreRun::*)();
        static constexpr std::pair<int, Operation> Weighted[] = {
            {300, &CellStoreRun::Set},         {100, &CellStoreRun::SetShorter},
            {100, &CellStoreRun::SetFromCell}, {50, &CellStoreRun::SetRowCount},
            {60, &CellStoreRun::CopyRow},      {40, &CellStoreRun::ClearRow},
            {60, &CellStoreRun::MoveRow},      {50, &CellStoreRun::RotateRows},
            {50, &CellStoreRun::Permute},      {8, &CellStoreRun::Churn},
            {2, &CellStoreRun::Load},          {5, &CellStoreRun::CopyTable}};
        int total = 0;
        for (const auto &[weight, operation] : Weighted)
            total += weight;
        int pick = Pick(0, total - 1);
        for (const auto &[weight, operation] : Weighted) {
            if (pick < weight)
                return (this->*operation)();
            pick -= weight;
        }
        return "";
    }

    // Where the table and the model first differ, or "" where they agree.
    std::string Difference() const {
        if (table_.RowCount() != model_.Rows)
            return "row count " + std::to_string(table_.RowCount()) + ", model " +
                   std::to_string(model_.Rows);
        for (int row = 0; row < model_.Rows; ++row)
            for (int col = 0; col < ColCount; ++col) {
                const std::string_view text = table_.Cells(col, row);
                const std::string &expected =
                    model_.Cells[static_cast<std::size_t>(row) * ColCount + col];
                if (text != expected)
                    return Cell(col, row) + " reads " + Shown(text) + ", model " + Shown(expected);
                if (text.data()[text.size()] != '\0')
                    return Cell(col, row) + " is not followed by a NUL";
            }
        return "";
    }

    int Compactions() const { return compactions_; }

  private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    int AnyRow() { return Pick(0, model_.Rows - 1); }
    int AnyCol() { return Pick(0, ColCount - 1); }

    static std::string Shown(std::string_view text) {
        std::ostringstream out;
        out << text.size() << " bytes \"";
        for (const char c : text.substr(0, 24)) {
            if (c >= ' ' && c <= '~')
                out << c;
            else
                out << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xFF) << std::dec;
        }
        out << (text.size() > 24 ? "\"…" : "\"");
        return out.str();
    }
    static std::string Cell(int col, int row) {
        return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
    }

    // Mostly short texts as a holdings table holds, some empty, some with a
    // NUL inside, some a few kilobytes long.
    std::string RandomText() {
        const int kind = Pick(0, 9);
        const std::size_t size = kind < 2 ? 0 : kind < 8 ? Pick(1, 12) : Pick(13, 5000);
        std::string text(size, ' ');
        for (char &c : text)
            c = static_cast<char>(Pick(0, 15) == 0 ? 0 : Pick('0', 'z'));
        return text;
    }

    // Writes through the table, and notes a compaction: the only write after
    // which the store holds fewer bytes than before.
    void Write(int col, int row, std::string_view text) {
        const std::size_t before = table_.StoredTextBytes();
        table_.SetCell(col, row, text);
        if (table_.StoredTextBytes() < before)
            ++compactions_;
    }

    std::string Set() {
        const int col = AnyCol(), row = AnyRow();
        const std::string text = RandomText();
        Write(col, row, text);
        model_.At(col, row) = text;
        return "set " + Cell(col, row) + " to " + Shown(text);
    }

    // A text no longer than the cell's own, written over it in place.
    std::string SetShorter() {
        const int col = AnyCol(), row = AnyRow();
        std::string text = RandomText();
        text.resize(std::min(text.size(), model_.At(col, row).size()));
        Write(col, row, text);
        model_.At(col, row) = text;
        return "set " + Cell(col, row) + " to the shorter " + Shown(text);
    }

    // A text that lies in the store itself: another cell's, or a part of the
    // cell's own.
    std::string SetFromCell() {
        const int col = AnyCol(), row = AnyRow();
        const int fromCol = AnyCol(), fromRow = AnyRow();
        const std::string_view source = table_.Cells(fromCol, fromRow);
        const std::size_t skip = Pick(0, 1) ? 0 : Pick(0, static_cast<int>(source.size()));
        const std::string copied(source.substr(skip));
        Write(col, row, source.substr(skip));
        model_.At(col, row) = copied;
        return "set " + Cell(col, row) + " to " + Cell(fromCol, fromRow) + " from byte " +
               std::to_string(skip);
    }

    // Writes a cell from another cell of the table, in the table and the model.
    void CopyCell(int fromCol, int fromRow, int col, int row) {
        Write(col, row, table_.Cells(fromCol, fromRow));
        model_.At(col, row) = model_.At(fromCol, fromRow);
    }

    // A big text, a copy of it, and short texts over both: megabytes of
    // garbage. The copy's source lies in the store as the store grows, and
    // the text written over the copy lies in it too, as a compaction falls due.
    std::string Churn() {
        const int col = AnyCol(), row = AnyRow();
        const int copyCol = (col + Pick(1, ColCount - 1)) % ColCount, copyRow = AnyRow();
        int fromCol, fromRow;
        do {
            fromCol = AnyCol();
            fromRow = AnyRow();
        } while ((fromCol == col && fromRow == row) || (fromCol == copyCol && fromRow == copyRow));
        const std::string_view big =
            std::string_view(BigText).substr(0, Pick(2 << 20, static_cast<int>(BigText.size())));
        Write(col, row, big);
        model_.At(col, row) = big;
        CopyCell(col, row, copyCol, copyRow);
        CopyCell(fromCol, fromRow, copyCol, copyRow);
        const std::string text = RandomText();
        Write(col, row, text);
        model_.At(col, row) = text;
        return "churn " + Cell(col, row) + " through " + Cell(copyCol, copyRow) + " and " +
               Cell(fromCol, fromRow);
    }

    std::string SetRowCount() {
        const int n = Pick(1, MostRows);
        table_.SetRowCount(n);
        model_.SetRowCount(n);
        return "set the row count to " + std::to_string(n);
    }

    std::string CopyRow() {
        const int from = AnyRow(), to = AnyRow();
        for (int col = 0; col < ColCount; ++col)
            CopyCell(col, from, col, to);
        return "copy row " + std::to_string(from) + " to " + std::to_string(to);
    }

    std::string ClearRow() {
        const int row = AnyRow();
        table_.ClearRow(row);
        for (int col = 0; col < ColCount; ++col)
            model_.At(col, row).clear();
        return "clear row " + std::to_string(row);
    }

    std::vector<int> Identity() const {
        std::vector<int> rows(static_cast<std::size_t>(model_.Rows));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }

    std::string MoveRow() {
        const int from = AnyRow(), to = AnyRow();
        table_.MoveRow(from, to);
        std::vector<int> order = Identity();
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, from);
        model_.Reorder(order);
        return "move row " + std::to_string(from) + " to " + std::to_string(to);
    }

    std::string RotateRows() {
        int bounds[] = {AnyRow(), AnyRow(), Pick(0, model_.Rows)};
        std::sort(std::begin(bounds), std::end(bounds));
        const auto [first, middle, last] = bounds;
        table_.RotateRows(first, middle, last);
        std::vector<int> order = Identity();
        std::rotate(order.begin() + first, order.begin() + middle, order.begin() + last);
        model_.Reorder(order);
        return "rotate rows " + std::to_string(first) + ", " + std::to_string(middle) + ", " +
               std::to_string(last);
    }

    std::string Permute() {
        std::vector<int> order = Identity();
        order.erase(order.begin(), order.begin() + std::min(FixedRows, model_.Rows));
        std::shuffle(order.begin(), order.end(), random_);
        std::vector<int> work(2 * order.size());
        table_.PermuteDataRows(IntSlots(order.data(), order.size()),
                               IntSlots(work.data(), work.size()));
        std::vector<int> from = Identity();
        std::copy(order.begin(), order.end(), from.begin() + std::min(FixedRows, model_.Rows));
        model_.Reorder(from);
        return "permute the data rows";
    }

    // Replaces the table as loading a file does: the texts are cut from one
    // block of bytes where they lie, with stray bytes around them (quotes,
    // delimiters, blanks) left as garbage.
    std::string Load() {
        const int rows = Pick(1, MostRows);
        Model loaded;
        loaded.SetRowCount(rows);
        std::string bytes(1, '\0');
        std::vector<std::pair<std::size_t, std::size_t>> places;
        for (std::string &text : loaded.Cells) {
            bytes.append(static_cast<std::size_t>(Pick(0, 2)), '"');
            text = RandomText();
            places.emplace_back(bytes.size(), text.size());
            bytes += text;
            bytes += ',';
        }
        LargeBytes block(bytes.size());
        std::copy(bytes.begin(), bytes.end(), block.Data());
        CellStore store(std::move(block), bytes.size());
        HoldingsTable::RowArray spans(static_cast<std::size_t>(rows));
        for (std::size_t cell = 0; cell < places.size(); ++cell)
            spans[cell / ColCount][cell % ColCount] =
                store.Keep(places[cell].first, places[cell].second);
        table_.LoadRows(std::move(store), std::move(spans));
        model_ = std::move(loaded);
        return "load " + std::to_string(rows) + " rows";
    }

    std::string CopyTable() {
        HoldingsTable copy;
        copy = table_;
        table_ = HoldingsTable(copy);
        return "copy the table";
    }

    std::mt19937 random_;
    HoldingsTable table_;
    Model model_;
    int compactions_ = 0;
};

TEST(CellStoreModel, EveryCellReadsWhatAPlainTableOfStringsHolds) {
    const long steps = FromEnvironment("HARUVEST_CELLSTORE_STEPS", 2000);
    const long onlySeed = FromEnvironment("HARUVEST_CELLSTORE_SEED", 0);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const unsigned runSeed = onlySeed != 0 ? static_cast<unsigned>(onlySeed) : seed;
        CellStoreRun run(runSeed);
        for (long step = 1; step <= steps; ++step) {
            const std::string done = run.Step();
            const std::string difference = run.Difference();
            ASSERT_EQ(difference, "")
                << "seed " << runSeed << ", step " << step << " (" << done << ")";
        }
        // The run means something for compaction only where it happened.
        EXPECT_GT(run.Compactions(), 0) << "seed " << runSeed;
        if (onlySeed != 0)
            break;
    }
}

} // namespace
