#include "table/AutoSizeGridColumns.h"

#include <algorithm>

void AutoSizeGridColumns(HoldingsTable &grid, const TextWidthMeasure &measure) {
    for (int col = 0; col < ColCount; ++col) {
        int width = grid.DefaultColWidth();
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string &text = grid.Cells(col, row);
            if (!text.empty())
                width = std::max(width, measure(text));
        }
        grid.SetColWidth(col, width + 10);
    }
}
