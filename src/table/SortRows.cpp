#include "table/SortRows.h"

#include <algorithm>
#include <vector>

#include "calc/NumberText.h"

namespace {

// A row's sort key beside the row's position before the sort. Parsing has no
// side effects, so each key is read once instead of at every comparison.
struct SortEntry {
    Extended Key;
    int Row;
};

// Top-down merge sort, largest first. Only a strictly smaller left key lets
// the right entry go first, so equal keys keep their order, and a NaN key,
// which is neither smaller nor larger than anything, always takes the left
// entry: where NaN rows end up depends on exactly this order of merges.
void MergeSortRows(std::vector<SortEntry> &list, int s, int n, std::vector<SortEntry> &merged) {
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

} // namespace

void SortGridByColumn(HoldingsTable &grid, int c) {
    const int dataRows = grid.RowCount() - FixedRows;
    if (dataRows < 1)
        return;
    std::vector<SortEntry> list;
    list.reserve(dataRows);
    for (int row = FixedRows; row < grid.RowCount(); ++row)
        list.push_back({ParseNumberOr(StripCommas(grid.Cells(c, row)), 0), row});
    {
        std::vector<SortEntry> merged(list.size());
        MergeSortRows(list, 0, dataRows, merged);
    }
    // Only the order is sorted; the rows then move once each, in place.
    std::vector<int> order;
    order.reserve(dataRows);
    for (const SortEntry &entry : list)
        order.push_back(entry.Row);
    list = {};
    grid.PermuteDataRows(order);
}
