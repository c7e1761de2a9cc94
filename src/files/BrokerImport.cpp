#include "files/BrokerImport.h"

#include <string>

#include "calc/NumberText.h"
#include "files/LineFile.h"
#include "files/RowText.h"
#include "files/ShiftJisText.h"
#include "files/StringListError.h"
#include "table/HeaderCaptions.h"

namespace {

const std::string &FieldAt(const FieldList &fields, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= fields.size())
        throw EStringListError("List index (" + std::to_string(position) + ") out of bounds");
    return fields[position];
}

void ImportLine(HoldingsTable &grid, int k, const FieldList &fields, const BrokerColumns &columns) {
    grid.Cells(0, k) = std::to_string(k);
    grid.Cells(1, k) = FieldAt(fields, columns.CodeCol);
    grid.Cells(2, k) = FieldAt(fields, columns.NameCol);
    grid.Cells(3, k) = FieldAt(fields, columns.SharesCol);
    // The broker writes the price with thousands separators; nothing else
    // loses its commas.
    grid.Cells(4, k) = StripCommas(FieldAt(fields, columns.PriceCol));
    grid.Cells(5, k) = FieldAt(fields, columns.DividendCol);
}

} // namespace

void ImportBrokerFile(HoldingsTable &grid, const std::string &path, const BrokerColumns &columns) {
    // The file is read before the table is touched: a file that cannot be
    // read, or that holds no line, must not cost the user the rows they have.
    DecodedText text = ReadLineFileWithEncoding(path);
    if (text.Encoding != TextEncoding::Utf16LE && text.Encoding != TextEncoding::Utf16BE)
        ConvertShiftJisLines(text.Lines);
    const LineList &lines = text.Lines;
    const int n = static_cast<int>(lines.size());

    // A file without lines is refused here, before any row changes.
    grid.SetRowCount(n);
    for (int row = FixedRows; row < n; ++row)
        grid.ClearRow(row);

    int k = 1;
    try {
        SetHeaderCaptions(grid);
        FieldList fields;
        for (; k < n; ++k) {
            SplitRowText(lines[k], true, fields);
            ImportLine(grid, k, fields, columns);
        }
    } catch (...) {
        // A line that lacks a field ends the import there: the rows before it
        // stay, the partly written row and everything after it go.
        grid.SetRowCount(k);
        throw;
    }
}
