#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

class HoldingsTable;

constexpr int ColCount = 9;

// A row's texts as values, for building or comparing a whole row.
using TableRow = std::array<std::string, ColCount>;

// A cell's text as read from a table, valid until the table next changes.
// It reads like a const std::string: it converts to one and to a string_view,
// compares with text, and its bytes end in a NUL.
class CellText {
  public:
    CellText(const char *data, std::size_t size) : data_(data), size_(size) {}

    operator std::string_view() const { return {data_, size_}; }
    operator std::string() const { return {data_, size_}; }
    std::string str() const { return {data_, size_}; }
    const char *c_str() const { return data_; }
    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const CellText &a, std::string_view b) {
        return std::string_view(a) == b;
    }
    friend std::ostream &operator<<(std::ostream &out, const CellText &text) {
        return out << std::string_view(text);
    }

  private:
    const char *data_;
    std::size_t size_;
};

// A writable cell of a table: reads like CellText, and assigning text to it
// writes the cell.
class CellRef {
  public:
    CellRef(HoldingsTable &table, int col, int row) : table_(table), col_(col), row_(row) {}

    CellText Text() const;
    operator CellText() const { return Text(); }
    operator std::string_view() const { return Text(); }
    operator std::string() const { return Text(); }
    std::string str() const { return Text(); }
    const char *c_str() const { return Text().c_str(); }
    std::size_t size() const { return Text().size(); }
    bool empty() const { return Text().empty(); }

    CellRef &operator=(std::string_view text);
    CellRef &operator=(const CellRef &other) { return *this = std::string_view(other); }
    void clear() { *this = std::string_view(); }

    friend bool operator==(const CellRef &a, std::string_view b) {
        return std::string_view(a) == b;
    }
    friend std::ostream &operator<<(std::ostream &out, const CellRef &cell) {
        return out << std::string_view(cell);
    }

  private:
    HoldingsTable &table_;
    int col_;
    int row_;
};

// A writable row of a table: its cells by column, assignable from and
// comparable with a TableRow.
class RowRef {
  public:
    RowRef(HoldingsTable &table, int row) : table_(table), row_(row) {}

    CellRef operator[](int col) const { return {table_, col, row_}; }
    operator TableRow() const;
    RowRef &operator=(const TableRow &row);
    RowRef &operator=(const RowRef &other) { return *this = TableRow(other); }
    void fill(std::string_view text);

    friend bool operator==(const RowRef &a, const TableRow &b) { return TableRow(a) == b; }
    friend bool operator==(const RowRef &a, const RowRef &b) { return TableRow(a) == TableRow(b); }

  private:
    HoldingsTable &table_;
    int row_;
};
