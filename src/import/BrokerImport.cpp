#include "import/BrokerImport.h"

#include <string>

#include "files/LineData.h"
#include "files/LineFile.h"
#include "files/RowText.h"
#include "import/ShiftJisText.h"
#include "import/StringListError.h"
#include "numbers/NumberText.h"
#include "table/HeaderCaptions.h"

namespace {

const std::string &FieldAt(const FieldList &fields, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= fields.size())
        throw EStringListError("List index (" + std::to_string(position) + ") out of bounds");
    return fields[position];
}

// The columns that the five positions fill, in the order they are looked up.
struct ColumnSource {
    int Col;
    std::int32_t BrokerColumns::*Position;
};
constexpr ColumnSource Sources[] = {{1, &BrokerColumns::CodeCol},
                                    {2, &BrokerColumns::NameCol},
                                    {3, &BrokerColumns::SharesCol},
                                    {4, &BrokerColumns::PriceCol},
                                    {5, &BrokerColumns::DividendCol}};
constexpr int PriceCol = 4;

// The table's new text and rows: the caption row as it was, then one row
// per holding line, each cell's text appended as the line is read, so that
// nothing beyond the file's bytes and the new table is held at once. A line
// that lacks a field fails the import while the table is still the user's;
// the error names the first position that the first such line lacks.
struct ImportedRows {
    CellStore Text;
    HoldingsTable::RowArray Rows;
};

template <typename Consumed>
ImportedRows ReadRows(const HoldingsTable &table, std::string_view text,
                      const BrokerColumns &columns, ShiftJisFields &decoding, Consumed consumed) {
    ImportedRows imported;
    imported.Rows.reserve(LineCountBound(text));
    FieldList fields;
    ForEachLine(text, [&](std::string_view line) {
        consumed(line.data());
        HoldingsTable::RowSpans &row = imported.Rows.emplace_back();
        const int k = static_cast<int>(imported.Rows.size()) - 1;
        if (k == 0) {
            for (int col = 0; col < ColCount; ++col)
                row[col] = imported.Text.Append(table.Cells(col, 0));
            return;
        }
        SplitRowText(line, true, fields);
        for (const ColumnSource &source : Sources)
            FieldAt(fields, columns.*source.Position);
        row[0] = imported.Text.Append(std::to_string(k));
        for (const ColumnSource &source : Sources) {
            const std::string_view field = decoding.Decoded(fields[columns.*source.Position]);
            // The broker writes the price with thousands separators; nothing
            // else loses its commas.
            row[source.Col] = source.Col == PriceCol ? imported.Text.Append(StripCommas(field))
                                                     : imported.Text.Append(field);
        }
    });
    return imported;
}

} // namespace

void ImportBrokerFile(HoldingsTable &table, const std::string &path, const BrokerColumns &columns) {
    // The whole file is read and checked before the table is touched: a file
    // that cannot be read, that holds no line or whose lines do not fit the
    // positions must not cost the user the rows they have.
    FileBytes bytes = ReadFileBytes(path);
    std::string converted;
    TextEncoding encoding;
    const std::string_view text = DecodeLineData(bytes.View(), converted, encoding);
    // A file that was UTF-16 is never read as Shift_JIS.
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    ShiftJisFields decoding(utf16 ? std::string_view() : text);
    // The file's bytes go back to the system as the rows are built from
    // them, so that the file and the new table are never held whole at once.
    std::size_t released = 0;
    const bool bytesAreText = text.data() != converted.data();
    const auto consumed = [&](const char *next) {
        constexpr std::size_t Step = std::size_t{8} << 20;
        if (!bytesAreText)
            return;
        const std::size_t offset = static_cast<std::size_t>(next - bytes.Block.Data());
        if (offset - released >= Step) {
            bytes.Block.Release(released, offset);
            released = offset;
        }
    };
    ImportedRows imported = ReadRows(table, text, columns, decoding, consumed);
    // A file without lines is refused here, before any row changes.
    table.LoadRows(std::move(imported.Text), std::move(imported.Rows));
    SetHeaderCaptions(table);
}
