#include "files/SaveTextDigest.h"

#include <string>

#include "files/RowText.h"

TextFingerprintValue SaveTextDigest(const HoldingsTable &grid) {
    TextFingerprint hash;
    std::string line;
    for (int row = 0; row < grid.RowCount(); ++row) {
        line.clear();
        AppendRowText(line, grid.Rows(row));
        line += '\n';
        hash.Update(line);
    }
    return hash.Value();
}
