#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "TableRows.h"
#include "TempDir.h"
#include "files/LineData.h"
#include "files/RowText.h"
#include "import/BrokerImport.h"
#include "import/StringListError.h"
#include "numbers/NumberText.h"
#include "table/GridException.h"
#include "table/HeaderCaptions.h"
#include "text/Utf8.h"

namespace {

void Require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// A position from one byte: mostly small, so that lines can hold the field,
// now and then negative, and at either end of its type.
std::int32_t PositionOf(std::uint8_t byte) {
    if (byte == 0xFF)
        return std::numeric_limits<std::int32_t>::min();
    if (byte == 0xFE)
        return std::numeric_limits<std::int32_t>::max();
    return byte % 40 - 2;
}

// Everything of the table that an import may change.
struct TableState {
    std::vector<TableRow> Cells;
    bool operator==(const TableState &) const = default;
};

TableState StateOf(const HoldingsTable &grid) {
    TableState state;
    for (int row = 0; row < grid.RowCount(); ++row)
        state.Cells.push_back(grid.Rows(row));
    return state;
}

// The user's table before the import: a corner text, the captions and a few
// holdings.
HoldingsTable TableBefore() {
    HoldingsTable grid;
    SetHeaderCaptions(grid);
    grid.SetCell(0, 0, "corner");
    grid.SetRowCount(5);
    for (int row = 1; row < grid.RowCount(); ++row)
        SetRow(
            grid, row,
            {std::to_string(row), "1234", "見本 商事", "100", "2500", "60", "6000", "2.4", "25"});
    return grid;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// What the import must end with, worked out line by line: the error of the
// first position that the first short line lacks, or none.
std::string ExpectedFailure(const LineList &lines, const BrokerColumns &columns) {
    if (lines.empty())
        return "FixedRows can't be > RowCount";
    FieldList fields;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SplitRowText(lines[k], true, fields);
        for (std::int32_t position : {columns.CodeCol, columns.NameCol, columns.SharesCol,
                                      columns.PriceCol, columns.DividendCol})
            if (position < 0 || static_cast<std::size_t>(position) >= fields.size())
                return "List index (" + std::to_string(position) + ") out of bounds";
    }
    return {};
}

// The rows a complete import gives. The cells of the five fields are only
// known here when the file needed no conversion from the broker's character
// set; the numbering, the captions and the empty calculated cells always are.
void CheckImportedRows(const HoldingsTable &grid, const DecodedText &file,
                       const BrokerColumns &columns) {
    const LineList &lines = file.Lines;
    Require(grid.RowCount() == static_cast<int>(lines.size()), "a row for every line");
    Require(grid.Cells(0, 0) == "corner", "the corner cell is kept");
    for (int col = 1; col < ColCount; ++col)
        Require(grid.Cells(col, 0) == HeaderCaptions[col - 1], "the captions are written");
    bool unconverted =
        file.Encoding == TextEncoding::Utf16LE || file.Encoding == TextEncoding::Utf16BE;
    if (!unconverted) {
        unconverted = true;
        for (const std::string &line : lines)
            unconverted = unconverted && IsWellFormedUtf8(line);
    }
    FieldList fields;
    for (int k = 1; k < grid.RowCount(); ++k) {
        Require(grid.Cells(0, k) == std::to_string(k), "rows are numbered");
        for (int col = 6; col < ColCount; ++col)
            Require(grid.Cells(col, k).empty(), "calculated cells are empty");
        if (!unconverted)
            continue;
        SplitRowText(lines[k], true, fields);
        Require(grid.Cells(1, k) == fields[columns.CodeCol], "code");
        Require(grid.Cells(2, k) == fields[columns.NameCol], "name");
        Require(grid.Cells(3, k) == fields[columns.SharesCol], "shares");
        Require(grid.Cells(4, k) == StripCommas(fields[columns.PriceCol]), "price");
        Require(grid.Cells(5, k) == fields[columns.DividendCol], "dividend");
    }
}

} // namespace

// The first five bytes set the five positions; the rest is the broker's
// file. The import either fails with the error that the lines call for,
// leaving the table exactly as it was, or gives one row per line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 5)
        return 0;
    const BrokerColumns columns{PositionOf(data[0]), PositionOf(data[1]), PositionOf(data[2]),
                                PositionOf(data[3]), PositionOf(data[4])};
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 5, size - 5);
    static const TempDir dir(MemoryScratchParent());
    static const std::string path = dir.File("holdings.csv");
    WriteBytes(path, bytes);

    const DecodedText file = SplitLineData(bytes);
    const std::string expected = ExpectedFailure(file.Lines, columns);
    HoldingsTable grid = TableBefore();
    const TableState before = StateOf(grid);
    std::string failure;
    try {
        ImportBrokerFile(grid, path, columns);
    } catch (const EGridException &error) {
        failure = error.what();
    } catch (const EStringListError &error) {
        failure = error.what();
    }
    Require(failure == expected, "the import fails exactly when a line lacks a field");
    if (failure.empty())
        CheckImportedRows(grid, file, columns);
    else
        Require(StateOf(grid) == before, "a failed import leaves the table as it was");
    return 0;
}
