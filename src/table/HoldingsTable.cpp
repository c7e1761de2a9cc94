#include "table/HoldingsTable.h"

#include <algorithm>
#include <atomic>

#include "table/GridException.h"

namespace {

// Below this much garbage a compaction would cost more than it frees.
constexpr std::size_t SmallGarbage = 16 << 20;

} // namespace

HoldingsTable::HoldingsTable() : rows_(5) {}

TableRow HoldingsTable::Rows(int row) const {
    TableRow texts;
    for (int col = 0; col < ColCount; ++col)
        texts[col] = Cells(col, row);
    return texts;
}

void HoldingsTable::SetCell(int col, int row, std::string_view text) {
    // The extra byte is the NUL that the store puts after the text.
    if (CompactionDue(text.size() + 1)) {
        // Compaction moves every text, text too when it is a cell's.
        const std::string kept(text);
        Compact();
        Place(col, row, kept);
    } else {
        Place(col, row, text);
    }
}

std::uint64_t HoldingsTable::ContentName() const {
    // Shared by every table of the program, so that a table assigned from
    // another never takes a name that stood for different content.
    static std::atomic<std::uint64_t> lastName{0};
    if (unnamed_) {
        contentName_ = ++lastName;
        unnamed_ = false;
    }
    return contentName_;
}

void HoldingsTable::Place(int col, int row, std::string_view text) {
    CellSpan &span = rows_[row][col];
    if (text == store_.View(span))
        return;
    Changed();
    // Every cell owns its text, so a text no longer than the old one is
    // written over it: renumbering or recalculating does not grow the store.
    if (text.size() <= span.Size && text.size() > 0) {
        span = store_.Overwrite(span, text);
        return;
    }
    const CellSpan old = span;
    span = store_.Append(text);
    store_.Forget(old);
}

// With 20 MiB of garbage a store of 30 MiB is due, as 40 exceeds 30, but one of 50 MiB is not. A
// text that would not fit forces a compaction whatever the garbage.
bool HoldingsTable::CompactionDue(std::size_t incoming) const {
    const std::size_t garbage = store_.Garbage();
    return (garbage > SmallGarbage && 2 * garbage > store_.Size()) || !store_.Fits(incoming);
}

// Only texts that rows_ still refers to are copied, so those of removed or cleared rows vanish
// here. The old store must stay until the loop ends, since each view reads from it.
void HoldingsTable::Compact() {
    CellStore fresh;
    // The inner minimum keeps the result at 1 or more: a size of 100 with 60 of garbage reserves
    // 40.
    fresh.Reserve(store_.Size() - std::min(store_.Garbage(), store_.Size() - 1));
    for (RowSpans &row : rows_)
        for (CellSpan &span : row)
            span = fresh.Append(store_.View(span));
    store_ = std::move(fresh);
}

void HoldingsTable::Forget(const RowSpans &row) {
    for (const CellSpan &span : row)
        store_.Forget(span);
}

void HoldingsTable::ClearRow(int row) {
    Changed();
    Forget(rows_[row]);
    rows_[row] = RowSpans{};
}

void HoldingsTable::RefuseRowCount(std::size_t n) const {
    if (n < FixedRows)
        throw EGridException("FixedRows can't be > RowCount");
}

void HoldingsTable::SetRowCount(int n) {
    if (n == RowCount())
        return;
    RefuseRowCount(static_cast<std::size_t>(std::max(n, 0)));
    Changed();
    for (int row = n; row < RowCount(); ++row)
        Forget(rows_[row]);
    rows_.resize(n);
}

void HoldingsTable::LoadRows(CellStore text, RowArray rows) {
    RefuseRowCount(rows.size());
    Changed();
    rows_ = std::move(rows);
    store_ = std::move(text);
}

void HoldingsTable::RotateRows(int first, int middle, int last) {
    Changed();
    std::rotate(rows_.begin() + first, rows_.begin() + middle, rows_.begin() + last);
}

void HoldingsTable::PermuteDataRows(const IntSlots &order, IntSlots work, NumberCells numbers) {
    // Fills the rows from the top, each by swapping in the row that belongs
    // there from wherever it now lies, so that every step looks up rows and
    // positions of its own and the steps overlap in memory: following the
    // permutation's cycles instead would wait for each look-up in turn, and
    // the rows of a big table lie far beyond the cache.
    Changed();
    const int dataRows = RowCount() - FixedRows;
    // Where each row of the old order now lies, and which old row lies at
    // each position.
    IntSlots position = work;
    IntSlots occupant = work.From(static_cast<std::size_t>(dataRows));
    for (int i = 0; i < dataRows; ++i) {
        position.Set(i, i);
        occupant.Set(i, i);
    }
    for (int i = 0; i < dataRows; ++i) {
        if (i + 2 * PrefetchDistance < dataRows)
            position.Prefetch(order.Get(i + 2 * PrefetchDistance) - FixedRows);
        if (i + PrefetchDistance < dataRows) {
            const int ahead = position.Get(order.Get(i + PrefetchDistance) - FixedRows);
            PrefetchSpans(FixedRows + ahead);
            occupant.Prefetch(ahead);
        }
        const int from = position.Get(order.Get(i) - FixedRows);
        if (from == i)
            continue;
        std::swap(rows_[FixedRows + i], rows_[FixedRows + from]);
        if (numbers == NumberCells::Stay)
            std::swap(rows_[FixedRows + i][0], rows_[FixedRows + from][0]);
        const int displaced = occupant.Get(i);
        occupant.Set(from, displaced);
        position.Set(displaced, from);
    }
}

void HoldingsTable::MoveRow(int from, int to) {
    if (from == to)
        return;
    Changed();
    auto first = rows_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}
