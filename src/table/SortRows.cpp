#include "table/SortRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "numbers/NumberText.h"
#include "memory/LargeArray.h"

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
    static_assert(std::numeric_limits<Extended>::digits == 64, "x87 extended keys");
    if (key == 0)
        key = 0;
    unsigned char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof key);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    const std::uint16_t exponent = signAndExponent & 0x7FFF;
    if (signAndExponent & 0x8000)
        return {~significand, static_cast<std::uint16_t>(0x7FFF - exponent), row};
    return {significand, static_cast<std::uint16_t>(0x8000 | exponent), row};
}

// Without a NaN the keys are totally ordered, and the merge sort puts the
// larger key first and equal keys in their old order: the one order that
// comparing keys first and old positions second gives, which an in-place
// sort reaches with no second list. Integer keys make the list half the
// size and each comparison cheap.
void SortLargestFirst(LargeArray<OrderedEntry> &list) {
    std::sort(list.begin(), list.end(), [](const OrderedEntry &a, const OrderedEntry &b) {
        if (a.High != b.High)
            return a.High > b.High;
        if (a.Low != b.Low)
            return a.Low > b.Low;
        return a.Row < b.Row;
    });
}

Extended SortKey(std::string_view text) {
    if (std::memchr(text.data(), ',', text.size()))
        return ParseNumberOr(StripCommas(text), 0);
    return ParseNumberOr(text, 0);
}

template <typename Entry> LargeArray<int> RowsInOrder(const LargeArray<Entry> &list) {
    LargeArray<int> order;
    order.reserve(list.size());
    for (const Entry &entry : list)
        order.push_back(entry.Row);
    return order;
}

// The keys as they are, for the merge sort that places NaN keys.
LargeArray<int> OrderWithNaN(const HoldingsTable &grid, int c) {
    const int dataRows = grid.RowCount() - FixedRows;
    SortList list;
    list.reserve(dataRows);
    for (int row = FixedRows; row < grid.RowCount(); ++row)
        list.push_back({SortKey(grid.Cells(c, row)), row});
    SortList merged(list.size());
    MergeSortRows(list, 0, dataRows, merged);
    return RowsInOrder(list);
}

} // namespace

void SortGridByColumn(HoldingsTable &grid, int c) {
    const int dataRows = grid.RowCount() - FixedRows;
    if (dataRows < 1)
        return;
    LargeArray<OrderedEntry> list;
    list.reserve(dataRows);
    bool anyNaN = false;
    grid.ForEachDataCell(c, [&](int row, std::string_view text) {
        const Extended key = SortKey(text);
        anyNaN = std::isnan(key);
        list.push_back(OrderedKey(key, row));
        return !anyNaN;
    });
    // Only the order is sorted; the rows then move once each, in place.
    if (anyNaN) {
        list = {};
        grid.PermuteDataRows(OrderWithNaN(grid, c));
        return;
    }
    SortLargestFirst(list);
    const LargeArray<int> order = RowsInOrder(list);
    list = {};
    grid.PermuteDataRows(order);
}
