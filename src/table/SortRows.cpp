#include "table/SortRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "calc/NumberText.h"
#include "table/LargeArray.h"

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

// Without a NaN the keys are totally ordered, and the merge sort puts the
// larger key first and equal keys in their old order: the one order that
// comparing keys first and old positions second gives, which an in-place
// sort reaches with no second list.
void SortLargestFirst(SortList &list) {
    std::sort(list.begin(), list.end(), [](const SortEntry &a, const SortEntry &b) {
        return a.Key > b.Key || (a.Key == b.Key && a.Row < b.Row);
    });
}

Extended SortKey(std::string_view text) {
    if (std::memchr(text.data(), ',', text.size()))
        return ParseNumberOr(StripCommas(text), 0);
    return ParseNumberOr(text, 0);
}

} // namespace

void SortGridByColumn(HoldingsTable &grid, int c) {
    constexpr int PrefetchDistance = 16;
    const int dataRows = grid.RowCount() - FixedRows;
    if (dataRows < 1)
        return;
    SortList list;
    list.reserve(dataRows);
    bool anyNaN = false;
    for (int row = FixedRows; row < grid.RowCount(); ++row) {
        grid.PrefetchCell(c, row + PrefetchDistance);
        const Extended key = SortKey(grid.Cells(c, row));
        anyNaN = anyNaN || std::isnan(key);
        list.push_back({key, row});
    }
    if (anyNaN) {
        SortList merged(list.size());
        MergeSortRows(list, 0, dataRows, merged);
    } else {
        SortLargestFirst(list);
    }
    // Only the order is sorted; the rows then move once each, in place.
    LargeArray<int> order;
    order.reserve(dataRows);
    for (const SortEntry &entry : list)
        order.push_back(entry.Row);
    list = {};
    grid.PermuteDataRows(order);
}
