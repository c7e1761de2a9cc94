#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "memory/LargeArray.h"
#include "table/CellStore.h"
#include "table/IntSlots.h"

constexpr int ColCount = 9;
constexpr int FixedRows = 1;
constexpr int FixedCols = 1;

// A row's texts as values, for building or comparing a whole row.
using TableRow = std::array<std::string, ColCount>;

// The holdings: a rectangle of text cells with one fixed caption row (row 0)
// and one fixed number column (column 0). Which cell is current, which rows
// are selected and how wide the columns show are the grid's to know.
//
// A row is nine spans into one CellStore, 72 bytes, so that moving, sorting
// and inserting rows moves small fixed-size records and a million rows fit
// in a fraction of what a string object a cell would take.
class HoldingsTable {
  public:
    using RowSpans = std::array<CellSpan, ColCount>;
    using RowArray = LargeArray<RowSpans>;

    HoldingsTable();

    // A cell's text where it lies, valid until the table next changes; a NUL
    // follows its bytes. Reading a cell never copies it, however long it is.
    std::string_view Cells(int col, int row) const { return Text(rows_[row][col]); }
    // Writes one cell, the only way a cell is written; text may be another
    // cell's text of this table, or a part of the cell's own.
    void SetCell(int col, int row, std::string_view text);

    // A row's nine texts where they lie, as Cells gives them; valid while
    // the walk that hands it out is at that row.
    class RowTexts {
      public:
        std::string_view operator[](int col) const { return store_.View(spans_[col]); }

      private:
        friend class HoldingsTable;
        RowTexts(const CellStore &store, const RowSpans &spans) : store_(store), spans_(spans) {}
        const CellStore &store_;
        const RowSpans &spans_;
    };

    // The walks down the table. After a sort the texts of neighbouring rows
    // lie far apart, so each walk has the texts of a row some way ahead
    // fetched while it works on the current one; otherwise it would wait for
    // memory at every row.

    // Calls visit(row, texts) for every row, the caption row first.
    template <typename Visit> void ForEachRow(Visit &&visit) const {
        ForEachRowIn(0, RowCount(), visit);
    }
    // The same for rows first..last-1.
    template <typename Visit> void ForEachRowIn(int first, int last, Visit &&visit) const {
        for (int row = first; row < last; ++row) {
            if (row + PrefetchDistance < last)
                PrefetchRow(row + PrefetchDistance);
            visit(row, RowTexts(store_, rows_[row]));
        }
    }
    // Calls visit(row, text) with column col of every data row in turn, as
    // long as visit returns true.
    template <typename Visit> void ForEachDataCell(int col, Visit &&visit) const {
        for (int row = FixedRows; row < RowCount(); ++row) {
            PrefetchCell(col, row + PrefetchDistance);
            if (!visit(row, Cells(col, row)))
                return;
        }
    }
    // Writes column col of every data row with what text(row) gives.
    template <typename Text> void SetDataColumn(int col, Text &&text) {
        for (int row = FixedRows; row < RowCount(); ++row) {
            PrefetchCell(col, row + PrefetchDistance);
            SetCell(col, row, text(row));
        }
    }

    TableRow Rows(int row) const;
    void ClearRow(int row);
    // Bytes the cell texts take, overwritten ones not yet reclaimed included.
    std::size_t StoredTextBytes() const { return store_.Size(); }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Refuses 0 with EGridException before anything changes; otherwise grows
    // or shrinks at the end.
    void SetRowCount(int n);
    // Replaces every row and every text at once, as setting the row count to
    // rows.size() and then each cell would, but without copying a text: the
    // rows' spans lie in text, each text belonging to one cell.
    void LoadRows(CellStore text, RowArray rows);

    // Moves rows middle..last-1 in front of rows first..middle-1, each row
    // once, so that the row operations cost one shift whatever their size.
    void RotateRows(int first, int middle, int last);
    // Moves one row to another position, the rows between shifting by one,
    // as a drag of the number cell does.
    void MoveRow(int from, int to);
    // Puts the data rows in the given order: order.Get(i) is the row that
    // becomes row FixedRows + i, for every i below the number of data rows.
    // Each row moves once, in place; work holds two slots a data row.
    // NumberCells::Stay keeps the cells of the number column where they are,
    // for a caller that renumbers the rows next: their texts then still lie
    // in row order, and renumbering walks them in order instead of looking
    // up each where its row's other texts lie.
    enum class NumberCells { Move, Stay };
    void PermuteDataRows(const IntSlots &order, IntSlots work,
                         NumberCells numbers = NumberCells::Move);

    // Names what the table holds now, so that a close can tell whether
    // anything changed since a save without a pass over a million rows: every
    // change of a text or of the rows gives the table a name that no table
    // had before, and only a copy shares its name, with its content. Writing
    // a cell's own text again is no change.
    std::uint64_t ContentName() const;

  private:
    static constexpr int PrefetchDistance = 16;
    void PrefetchCell(int col, int row) const {
        if (row < RowCount())
            __builtin_prefetch(store_.CString(rows_[row][col]));
    }
    void PrefetchRow(int row) const {
        for (int col = 0; col < ColCount; ++col)
            PrefetchCell(col, row);
    }
    std::string_view Text(CellSpan span) const { return store_.View(span); }

    // A row's spans take two cache lines.
    void PrefetchSpans(int row) const {
        __builtin_prefetch(&rows_[row]);
        __builtin_prefetch(reinterpret_cast<const char *>(&rows_[row]) + sizeof(RowSpans) - 1);
    }

    void RefuseRowCount(std::size_t n) const;
    void Forget(const RowSpans &row);
    // The live texts are copied into a fresh store once overwritten texts
    // take more room than live ones, so that repeated calculations do not
    // grow the table without end.
    bool CompactionDue(std::size_t incoming) const;
    void Compact();
    void Place(int col, int row, std::string_view text);
    // Marks the content as changed: cheap, since it runs for every cell a
    // calculation writes; the new name is only drawn when asked for.
    void Changed() { unnamed_ = true; }

    RowArray rows_;
    CellStore store_;
    mutable std::uint64_t contentName_ = 0;
    mutable bool unnamed_ = true;
};
