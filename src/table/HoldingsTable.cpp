#include "table/HoldingsTable.h"

#include <algorithm>

#include "table/GridException.h"

HoldingsTable::HoldingsTable(int defaultColWidth)
    : rows_(5), defaultColWidth_(defaultColWidth) {
    colWidths_.fill(defaultColWidth);
    SelectRowsFromAnchor();
}

void HoldingsTable::ClearRow(int row) {
    for (std::string &cell : rows_[row])
        cell.clear();
}

void HoldingsTable::SetRowCount(int n) {
    if (n == RowCount())
        return;
    if (n < FixedRows)
        throw EGridException("FixedRows can't be > RowCount");
    const bool hadDataRows = RowCount() > FixedRows;
    rows_.resize(n);
    if (!hadDataRows && n > FixedRows)
        row_ = FixedRows;
    row_ = std::min(row_, n - 1);
    anchor_ = row_;
    SelectRowsFromAnchor();
}

void HoldingsTable::MoveTo(int col, int row, bool extend) {
    col_ = col;
    row_ = row;
    if (!extend)
        anchor_ = row;
    SelectRowsFromAnchor();
}

void HoldingsTable::SelectCurrentCell() {
    anchor_ = row_;
    selection_ = {col_, row_, col_, row_};
}

void HoldingsTable::SelectRowsFromAnchor() {
    selection_ = {FixedCols, std::min(anchor_, row_), ColCount - 1, std::max(anchor_, row_)};
}

void HoldingsTable::RotateRows(int first, int middle, int last) {
    std::rotate(rows_.begin() + first, rows_.begin() + middle, rows_.begin() + last);
}

void HoldingsTable::MoveRow(int from, int to) {
    if (from == to)
        return;
    auto first = rows_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    if (row_ == from)
        row_ = to;
    else if (from < to && row_ > from && row_ <= to)
        --row_;
    else if (to < from && row_ >= to && row_ < from)
        ++row_;
    anchor_ = row_;
    SelectRowsFromAnchor();
}
