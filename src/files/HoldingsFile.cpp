#include "files/HoldingsFile.h"

#include <algorithm>
#include <memory>

#include "files/FileReplacement.h"
#include "files/LineData.h"
#include "files/LineFile.h"
#include "files/RowText.h"

namespace {

// The field list is the caller's so that loading a long file reuses one list
// for all its lines.
void ReplaceRowFromFields(HoldingsTable &grid, int row, std::string_view text, FieldList &fields) {
    grid.ClearRow(row);
    SplitRowText(text, false, fields);
    const size_t used = std::min(fields.size(), static_cast<size_t>(ColCount));
    for (size_t col = 0; col < used; ++col)
        grid.SetCell(static_cast<int>(col), row, fields[col]);
}

std::size_t RowTextSize(const HoldingsTable &grid, int row) {
    std::size_t size = ColCount - 1;
    for (const CellSpan &span : grid.Spans(row))
        size += FieldTextSize(grid.Text(span));
    return size;
}

char *WriteRowText(const HoldingsTable &grid, int row, char *out) {
    bool first = true;
    for (const CellSpan &span : grid.Spans(row)) {
        if (!first)
            *out++ = FieldDelimiter;
        first = false;
        out = WriteFieldText(out, grid.Text(span));
    }
    return out;
}

} // namespace

std::string RowTextOf(const HoldingsTable &grid, int row) {
    std::string text(RowTextSize(grid, row), '\0');
    WriteRowText(grid, row, text.data());
    return text;
}

void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text) {
    FieldList fields;
    ReplaceRowFromFields(grid, row, text, fields);
}

void SaveGridToCsv(const HoldingsTable &grid, const std::string &path) {
    // The whole file is built in memory before it is opened, one row text and
    // one LF per row, as writing the rows as lines would give. Its size is
    // counted first, so the buffer is allocated once and never zeroed.
    std::size_t size = 0;
    for (int row = 0; row < grid.RowCount(); ++row)
        size += RowTextSize(grid, row) + 1;
    const std::unique_ptr<char[]> bytes(new char[size]);
    char *out = bytes.get();
    for (int row = 0; row < grid.RowCount(); ++row) {
        out = WriteRowText(grid, row, out);
        *out++ = '\n';
    }
    WriteFileBytes(path, std::string_view(bytes.get(), size));
}

void LoadGridFromCsv(HoldingsTable &grid, const std::string &path) {
    const std::string bytes = ReadFileBytes(path);
    std::string converted;
    TextEncoding encoding;
    const std::string_view text = DecodeLineData(bytes, converted, encoding);
    // The lines are counted before they are read, so that the table and its
    // text store are sized once, and read from the file's bytes in place.
    const std::size_t lines = ForEachLine(text, [](std::string_view) {});
    grid.SetRowCount(static_cast<int>(lines));
    grid.ReserveText(text.size() + lines * ColCount);
    FieldList fields;
    int row = 0;
    ForEachLine(text,
                [&](std::string_view line) { ReplaceRowFromFields(grid, row++, line, fields); });
}
