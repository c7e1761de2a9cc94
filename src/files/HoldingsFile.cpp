#include "files/HoldingsFile.h"

#include <algorithm>

#include "files/FileReplacement.h"
#include "files/LineFile.h"
#include "files/RowText.h"

namespace {

// The field list is the caller's so that loading a long file reuses one list
// for all its lines; the field texts are moved into the cells.
void ReplaceRowFromFields(HoldingsTable &grid, int row, std::string_view text, FieldList &fields) {
    grid.ClearRow(row);
    SplitRowText(text, false, fields);
    const size_t used = std::min(fields.size(), static_cast<size_t>(ColCount));
    for (size_t col = 0; col < used; ++col)
        grid.Cells(static_cast<int>(col), row) = std::move(fields[col]);
}

} // namespace

std::string RowTextOf(const HoldingsTable &grid, int row) { return JoinRowText(grid.Rows(row)); }

void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text) {
    FieldList fields;
    ReplaceRowFromFields(grid, row, text, fields);
}

void SaveGridToCsv(const HoldingsTable &grid, const std::string &path) {
    // The whole file is built in memory before it is opened, one row text and
    // one LF per row, as writing the rows as lines would give. It is sized
    // first, for every field quoted: a buffer that grows holds its old and
    // new storage at once, which for a table with a long cell is twice its
    // size on top of the table.
    std::size_t size = 0;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (const std::string &field : grid.Rows(row))
            size += field.size() + 3;
    std::string bytes;
    bytes.reserve(size);
    for (int row = 0; row < grid.RowCount(); ++row) {
        AppendRowText(bytes, grid.Rows(row));
        bytes += '\n';
    }
    WriteFileBytes(path, bytes);
}

void LoadGridFromCsv(HoldingsTable &grid, const std::string &path) {
    const LineList lines = ReadLineFile(path);
    grid.SetRowCount(static_cast<int>(lines.size()));
    FieldList fields;
    for (size_t row = 0; row < lines.size(); ++row)
        ReplaceRowFromFields(grid, static_cast<int>(row), lines[row], fields);
}
