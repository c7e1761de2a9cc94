/*
 * Labels a table's columns through SetCell.
 */
#include "table/HeaderCaptions.h"

// Column 8 takes HeaderCaptions[7]; rewriting equal captions keeps ContentName.
void SetHeaderCaptions(HoldingsTable &table) {
    for (int col = 1; col < ColCount; ++col)
        table.SetCell(col, 0, HeaderCaptions[col - 1]);
}
