#include "table/SortRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "memory/LargeArray.h"
#include "numbers/NumberText.h"

namespace {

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

// A key without NaN as two integers that order as the number does: the
// extended value's sign, exponent and significand, the bits of a negative
// value turned over so that a larger magnitude comes lower. -0 reads as 0,
// which it equals.
struct OrderedEntry {
    std::uint64_t Low;
    std::uint16_t High;
    int Row;
};

OrderedEntry OrderedKey(Extended key, int row) {
    if (key == 0)
        key = 0;
    const ExtendedParts parts = PartsOf(key);
    if (parts.Negative)
        return {~parts.Significand, static_cast<std::uint16_t>(0x7FFF - parts.BiasedExponent), row};
    return {parts.Significand, static_cast<std::uint16_t>(0x8000 | parts.BiasedExponent), row};
}

// An entry as one integer: the key above the old position, turned over so
// that a lower position comes higher. Without a NaN the keys are totally
// ordered, and the merge sort puts the larger key first and equal keys in
// their old order: the one order that sorting these integers largest first
// gives, which an in-place sort reaches with no second list, comparing each
// pair at once.
using PackedEntry = unsigned __int128;

PackedEntry Packed(const OrderedEntry &entry) {
    return (PackedEntry{entry.High} << 96) | (PackedEntry{entry.Low} << 32) |
           (UINT32_MAX - static_cast<std::uint32_t>(entry.Row));
}

int RowOf(PackedEntry entry) {
    return static_cast<int>(UINT32_MAX - static_cast<std::uint32_t>(entry));
}

int RowOf(const SortEntry &entry) {
    return entry.Row;
}

Extended SortKey(std::string_view text) {
    if (std::memchr(text.data(), ',', text.size()))
        return ParseNumberOr(StripCommas(text), 0);
    return ParseNumberOr(text, 0);
}

// Moves the rows into the order of the sorted list, whose memory then holds
// the order and the bookkeeping of the move: an entry is read before the
// bytes it lies in are written, and an entry takes the room of three slots.
template <typename Entry> void MoveRowsInOrder(HoldingsTable &table, LargeArray<Entry> &list) {
    static_assert(sizeof(Entry) >= 3 * sizeof(int));
    const std::size_t rows = list.size();
    IntSlots order(list.data(), rows);
    for (std::size_t i = 0; i < rows; ++i)
        order.Set(i, RowOf(list[i]));
    table.PermuteDataRows(order, IntSlots(list.data(), 3 * rows).From(rows));
}

// The keys as they are, for the merge sort that places NaN keys.
void SortWithNaN(HoldingsTable &table, int c) {
    const int dataRows = table.RowCount() - FixedRows;
    SortList list;
    list.reserve(dataRows);
    for (int row = FixedRows; row < table.RowCount(); ++row)
        list.push_back({SortKey(table.Cells(c, row)), row});
    SortList merged(list.size());
    MergeSortRows(list, 0, dataRows, merged);
    merged = {};
    MoveRowsInOrder(table, list);
}

} // namespace

void SortGridByColumn(HoldingsTable &table, int c) {
    const int dataRows = table.RowCount() - FixedRows;
    if (dataRows < 1)
        return;
    LargeArray<PackedEntry> list;
    list.reserve(dataRows);
    bool anyNaN = false;
    table.ForEachDataCell(c, [&](int row, std::string_view text) {
        const Extended key = SortKey(text);
        anyNaN = IsNaN(key);
        list.push_back(Packed(OrderedKey(key, row)));
        return !anyNaN;
    });
    if (anyNaN) {
        list = {};
        SortWithNaN(table, c);
        return;
    }
    // Only the order is sorted; the rows then move once each, in place.
    std::sort(list.begin(), list.end(), std::greater<PackedEntry>());
    MoveRowsInOrder(table, list);
}
