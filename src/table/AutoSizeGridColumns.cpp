#include "table/AutoSizeGridColumns.h"

#include <algorithm>
#include <unordered_map>

void AutoSizeGridColumns(HoldingsTable &grid, const TextWidthMeasure &measure) {
    // Measuring in the display's font is the slow part on a large table, and
    // equal texts (share counts, prices, calculated values) are common: each
    // distinct text is measured once.
    std::unordered_map<std::string, int> widths;
    const auto widthOf = [&](const std::string &text) {
        const auto [entry, isNew] = widths.try_emplace(text, 0);
        if (isNew)
            entry->second = measure(text);
        return entry->second;
    };
    for (int col = 0; col < ColCount; ++col) {
        int width = grid.DefaultColWidth();
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string text = grid.Cells(col, row);
            if (!text.empty())
                width = std::max(width, widthOf(text));
        }
        grid.SetColWidth(col, width + 10);
    }
}
