// Reads arbitrary bytes as key texts, one a line, and checks that the radix
// sort of a sort's list gives the order of sorting the packed entries
// themselves, and that a caption click's sort and renumbering ends as
// sorting and then renumbering does.
#include "table/RenumberRows.h"
#include "table/SortRows.h"
#include "table/VaryingBitsRadixSort.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "table/IntSlots.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string_view> Lines(std::string_view input) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The first line's length sets how far down a table of the biggest size the
// list lies; the positions step by one or two.
void SortList(const std::vector<std::string_view> &texts) {
    long long position = static_cast<long long>(texts.front().size() % 256) << 23;
    std::vector<PackedSortEntry> entries;
    for (std::string_view text : texts) {
        const Extended key = SortKey(text);
        if (IsNaN(key) || position > INT_MAX)
            continue;
        entries.push_back(PackSortEntry(key, static_cast<int>(position)));
        position += 1 + static_cast<long long>(text.size() % 2);
    }
    std::vector<PackedSortEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), std::greater<PackedSortEntry>());
    const std::vector<PackedSortEntry> before = entries;
    if (!OrderByVaryingKeyBits(entries)) {
        Require(entries == before);
        return;
    }
    const IntSlots order(entries.data(), entries.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        Require(order.Get(i) == RowOf(sorted[i]));
}

// The texts as the key column of a table whose number cells hold the texts
// of the next lines.
void SortTable(const std::vector<std::string_view> &texts) {
    const int dataRows = static_cast<int>(std::min<std::size_t>(texts.size(), 300));
    HoldingsTable grid;
    grid.SetRowCount(dataRows + 1);
    for (int row = 1; row <= dataRows; ++row) {
        grid.SetCell(3, row, texts[row - 1]);
        grid.SetCell(0, row, texts[row % dataRows]);
        grid.SetCell(2, row, texts[(row + 1) % dataRows]);
    }
    HoldingsTable expected = grid;
    SortGridByColumn(expected, 3);
    RenumberRows(expected);
    SortGridByColumnAndRenumber(grid, 3);
    for (int row = 0; row <= dataRows; ++row)
        Require(grid.Rows(row) == expected.Rows(row));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::vector<std::string_view> texts =
        Lines(std::string_view(reinterpret_cast<const char *>(data), size));
    SortList(texts);
    SortTable(texts);
    return 0;
}
