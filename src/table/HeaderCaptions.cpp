/*
 * Writes each caption one column to the right of its array index.
 */
#include "table/HeaderCaptions.h"

void SetHeaderCaptions(HoldingsTable &grid) {
    for (int col = 1; col < ColCount; ++col)
        grid.SetCell(col, 0, HeaderCaptions[col - 1]);
}
