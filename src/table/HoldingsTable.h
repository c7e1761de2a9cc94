#pragma once

#include <array>
#include <string>
#include <vector>

constexpr int ColCount = 9;
constexpr int FixedRows = 1;
constexpr int FixedCols = 1;

using TableRow = std::array<std::string, ColCount>;

// Inclusive rectangle of cells, as the grid reports its selection.
struct GridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const GridRect &) const = default;
};

// The holdings: a rectangle of text cells with one fixed caption row (row 0)
// and one fixed number column (column 0), a current cell and a whole-row
// selection that runs from an anchor row to the current row.
class HoldingsTable {
  public:
    explicit HoldingsTable(int defaultColWidth = 64);

    const std::string &Cells(int col, int row) const { return rows_[row][col]; }
    std::string &Cells(int col, int row) { return rows_[row][col]; }

    const TableRow &Rows(int row) const { return rows_[row]; }
    TableRow &Rows(int row) { return rows_[row]; }
    void CopyRow(int from, int to) { rows_[to] = rows_[from]; }
    void ClearRow(int row);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Refuses 0 with EGridException before anything changes; otherwise grows
    // or shrinks at the end, keeps the current cell where it can and resets
    // the selection to the current row.
    void SetRowCount(int n);

    int Col() const { return col_; }
    int Row() const { return row_; }
    GridRect Selection() const { return selection_; }

    // Moves the current cell; with extend the selection runs from the anchor
    // to the new row, otherwise the new row becomes the anchor.
    void MoveTo(int col, int row, bool extend);
    // The selection becomes the current cell alone; the current cell stays.
    void SelectCurrentCell();

    // Moves rows middle..last-1 in front of rows first..middle-1, each row
    // once, so that the row operations cost one shift whatever their size.
    // The current cell and the selection keep their indexes.
    void RotateRows(int first, int middle, int last);
    // Moves one row to another position, the rows between shifting by one,
    // as a drag of the number cell does; the current row follows its holding.
    void MoveRow(int from, int to);

    int DefaultColWidth() const { return defaultColWidth_; }
    int ColWidths(int col) const { return colWidths_[col]; }
    void SetColWidth(int col, int width) { colWidths_[col] = width; }

  private:
    void SelectRowsFromAnchor();

    std::vector<TableRow> rows_;
    int col_ = FixedCols;
    int row_ = FixedRows;
    int anchor_ = FixedRows;
    GridRect selection_;
    int defaultColWidth_;
    std::array<int, ColCount> colWidths_;
};
