#include "table/AutoSizeGridColumns.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Below this many rows measuring each distinct text costs less than finding
// out whether the display draws digits alike.
constexpr int LargeTable = 2000;

constexpr std::size_t UncachedTextBytes = 64 * 1024;

// Keeps text as it is, or with every ASCII digit read as a zero, in a buffer
// reused for every cell.
const std::string &WidthKey(std::string_view text, bool digitsAsZero, std::string &buffer) {
    buffer.assign(text);
    if (digitsAsZero)
        for (char &c : buffer)
            if (c >= '1' && c <= '9')
                c = '0';
    return buffer;
}

} // namespace

void AutoSizeGridColumns(HoldingsTable &grid, const TextWidthMeasure &measure,
                         const DigitsAlikeTest &digitsAlike) {
    // Measuring in the display's font is the slow part on a large table. Equal
    // texts (share counts, prices, calculated values) are common, and where
    // the font draws digits alike so are texts equal but for their digits
    // (row numbers, codes, amounts): each is measured once.
    const bool digitsAsZero = grid.RowCount() > LargeTable && digitsAlike && digitsAlike();
    std::unordered_map<std::string, int> widths;
    std::string key;
    std::string previousKey;
    for (int col = 0; col < ColCount; ++col) {
        int width = grid.DefaultColWidth();
        previousKey.clear();
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string_view text = grid.Cells(col, row);
            if (text.empty())
                continue;
            // A text longer than a cell ever lays out is measured where it
            // lies: as a key it would be copied, and it may be megabytes long.
            if (text.size() > UncachedTextBytes) {
                width = std::max(width, measure(text));
                continue;
            }
            // Neighbouring rows mostly share a key (numbers of one length),
            // which then needs no look-up.
            if (WidthKey(text, digitsAsZero, key) == previousKey)
                continue;
            const auto [entry, isNew] = widths.try_emplace(key, 0);
            if (isNew)
                entry->second = measure(text);
            width = std::max(width, entry->second);
            previousKey.swap(key);
        }
        grid.SetColWidth(col, width + 10);
    }
}
