#include "table/SortRows.h"

#include <algorithm>
#include <functional>

#include "memory/LargeArray.h"
#include "table/RenumberRows.h"
#include "table/SortKey.h"
#include "table/VaryingBitsRadixSort.h"

namespace {

using NumberCells = HoldingsTable::NumberCells;

// A row's sort key beside the row's position before the sort. Parsing has no
// side effects, so each key is read once instead of at every comparison.
struct SortEntry {
    Extended Key;
    int Row;
};
using SortList = LargeArray<SortEntry>;

// Top-down merge sort, largest first. Only a strictly smaller left key lets
// the right entry go first, so equal keys keep their order, and a NaN key,
// which is neither smaller nor larger than anything, always takes the left
// entry: where NaN rows end up depends on exactly this order of merges.
void MergeSortRows(SortList &list, int s, int n, SortList &merged) {
    if (n <= 1)
        return;
    const int h = n / 2;
    MergeSortRows(list, s, h, merged);
    MergeSortRows(list, s + h, n - h, merged);
    int i = 0;
    int j = 0;
    int out = s;
    while (i < h && j < n - h) {
        if (list[s + i].Key < list[s + h + j].Key)
            merged[out++] = list[s + h + j++];
        else
            merged[out++] = list[s + i++];
    }
    while (j < n - h)
        merged[out++] = list[s + h + j++];
    while (i < h)
        merged[out++] = list[s + i++];
    std::copy(merged.begin() + s, merged.begin() + s + n, list.begin() + s);
}

// The row of an entry of either list.
using ::RowOf;
int RowOf(const SortEntry &entry) {
    return entry.Row;
}

// Writes the rows of the sorted list, in its order, into the first int slots
// of its memory: an entry is read before the bytes it lies in are written.
template <typename Entry> void WriteRowOrder(LargeArray<Entry> &list) {
    IntSlots order(list.data(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        order.Set(i, RowOf(list[i]));
}

// Moves the rows into the order that the first int slots of the list's memory
// hold; the rest of that memory then holds the bookkeeping of the move, an
// entry taking the room of three slots.
template <typename Entry>
void MoveRowsInSlotOrder(HoldingsTable &table, LargeArray<Entry> &list, NumberCells numbers) {
    static_assert(sizeof(Entry) >= 3 * sizeof(int));
    const std::size_t rows = list.size();
    table.PermuteDataRows(IntSlots(list.data(), rows), IntSlots(list.data(), 3 * rows).From(rows),
                          numbers);
}

// The keys as they are, for the merge sort that places NaN keys.
void SortWithNaN(HoldingsTable &table, int c, NumberCells numbers) {
    const int dataRows = table.RowCount() - FixedRows;
    SortList list;
    list.reserve(dataRows);
    for (int row = FixedRows; row < table.RowCount(); ++row)
        list.push_back({SortKey(table.Cells(c, row)), row});
    SortList merged(list.size());
    MergeSortRows(list, 0, dataRows, merged);
    merged = {};
    WriteRowOrder(list);
    MoveRowsInSlotOrder(table, list, numbers);
}

void SortRows(HoldingsTable &table, int c, NumberCells numbers) {
    const int dataRows = table.RowCount() - FixedRows;
    if (dataRows < 1)
        return;
    LargeArray<PackedSortEntry> list;
    list.reserve(dataRows);
    bool anyNaN = false;
    table.ForEachDataCell(c, [&](int row, std::string_view text) {
        const Extended key = SortKey(text);
        anyNaN = IsNaN(key);
        list.push_back(PackSortEntry(key, row));
        return !anyNaN;
    });
    if (anyNaN) {
        list = {};
        SortWithNaN(table, c, numbers);
        return;
    }
    // Only the order is sorted; the rows then move once each, in place.
    if (!OrderByVaryingKeyBits(list)) {
        std::sort(list.begin(), list.end(), std::greater<PackedSortEntry>());
        WriteRowOrder(list);
    }
    MoveRowsInSlotOrder(table, list, numbers);
}

} // namespace

void SortGridByColumn(HoldingsTable &table, int c) {
    SortRows(table, c, NumberCells::Move);
}

void SortGridByColumnAndRenumber(HoldingsTable &table, int c) {
    SortRows(table, c, NumberCells::Stay);
    RenumberRows(table);
}
