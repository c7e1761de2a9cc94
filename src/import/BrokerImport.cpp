#include "import/BrokerImport.h"

#include <string>
#include <vector>

#include "files/LineData.h"
#include "files/LineFile.h"
#include "files/RowText.h"
#include "import/ShiftJisText.h"
#include "import/StringListError.h"
#include "numbers/NumberText.h"
#include "table/HeaderCaptions.h"

namespace {

// The five cell texts that one line of the broker's file gives.
struct BrokerHolding {
    std::string Code;
    std::string Name;
    std::string Shares;
    std::string Price;
    std::string Dividend;
};

const std::string &FieldAt(const FieldList &fields, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= fields.size())
        throw EStringListError("List index (" + std::to_string(position) + ") out of bounds");
    return fields[position];
}

// Reads every holding line, after the first line, before anything is
// written, so that a line that lacks a field fails the import while the
// table is still the user's. The error names the first position that the
// first such line lacks.
std::vector<BrokerHolding> ReadHoldings(const LineViews &lines, const BrokerColumns &columns) {
    std::vector<BrokerHolding> holdings;
    holdings.reserve(lines.empty() ? 0 : lines.size() - 1);
    FieldList fields;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SplitRowText(lines[k], true, fields);
        BrokerHolding holding;
        holding.Code = FieldAt(fields, columns.CodeCol);
        holding.Name = FieldAt(fields, columns.NameCol);
        holding.Shares = FieldAt(fields, columns.SharesCol);
        // The broker writes the price with thousands separators; nothing
        // else loses its commas.
        holding.Price = StripCommas(FieldAt(fields, columns.PriceCol));
        holding.Dividend = FieldAt(fields, columns.DividendCol);
        holdings.push_back(std::move(holding));
    }
    return holdings;
}

void WriteHolding(HoldingsTable &table, int k, const BrokerHolding &holding) {
    table.SetCell(0, k, std::to_string(k));
    table.SetCell(1, k, holding.Code);
    table.SetCell(2, k, holding.Name);
    table.SetCell(3, k, holding.Shares);
    table.SetCell(4, k, holding.Price);
    table.SetCell(5, k, holding.Dividend);
}

} // namespace

void ImportBrokerFile(HoldingsTable &table, const std::string &path, const BrokerColumns &columns) {
    // The whole file is read and checked before the table is touched: a file
    // that cannot be read, that holds no line or whose lines do not fit the
    // positions must not cost the user the rows they have.
    // The lines are views of the file's bytes, or of their conversion.
    const FileBytes bytes = ReadFileBytes(path);
    std::string converted;
    TextEncoding encoding;
    const std::string_view text = DecodeLineData(bytes.View(), converted, encoding);
    LineViews lines;
    lines.reserve(LineCountBound(text));
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    LargeBytes decoded;
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE)
        ConvertShiftJisLines(lines, decoded);
    const int n = static_cast<int>(lines.size());
    std::vector<BrokerHolding> holdings = ReadHoldings(lines, columns);

    // A file without lines is refused here, before any row changes.
    table.SetRowCount(n);
    for (int row = FixedRows; row < n; ++row)
        table.ClearRow(row);
    SetHeaderCaptions(table);
    for (int k = 1; k < n; ++k)
        WriteHolding(table, k, holdings[k - 1]);
}
