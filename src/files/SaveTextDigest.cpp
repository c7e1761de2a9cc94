#include "files/SaveTextDigest.h"

#include <string>
#include <string_view>

#include "files/RowText.h"

TextFingerprintValue SaveTextDigest(const HoldingsTable &grid) {
    // Fed field by field: a field written as it stands is fingerprinted where
    // it lies, so a table with a huge cell is never copied for the check.
    TextFingerprint hash;
    std::string quoted;
    for (int row = 0; row < grid.RowCount(); ++row) {
        bool first = true;
        for (const CellSpan &span : grid.Spans(row)) {
            if (!first)
                hash.Update(std::string_view(&FieldDelimiter, 1));
            first = false;
            const std::string_view field = grid.Text(span);
            const std::size_t size = FieldTextSize(field);
            if (size == field.size()) {
                hash.Update(field);
            } else {
                quoted.resize(size);
                WriteFieldText(quoted.data(), field);
                hash.Update(quoted);
            }
        }
        hash.Update("\n");
    }
    return hash.Value();
}
