#include "files/SaveTextDigest.h"

#include <span>
#include <string>

#include "files/RowText.h"

TextFingerprintValue SaveTextDigest(const HoldingsTable &grid) {
    // Fed field by field: a field written as it stands is fingerprinted where
    // it lies, so a table with a huge cell is never copied for the check.
    TextFingerprint hash;
    std::string quoted;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const auto &fields = grid.Rows(row);
        for (std::size_t col = 0; col < fields.size(); ++col) {
            if (col > 0)
                hash.Update(",");
            if (NeedsQuotes(fields[col])) {
                quoted.clear();
                AppendRowText(quoted, std::span(&fields[col], 1));
                hash.Update(quoted);
            } else {
                hash.Update(fields[col]);
            }
        }
        hash.Update("\n");
    }
    return hash.Value();
}
