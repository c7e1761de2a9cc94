#include "files/SaveTextDigest.h"

#include <string>

#include "files/RowText.h"

Sha256Digest SaveTextDigest(const HoldingsTable &grid) {
    Sha256 hash;
    std::string line;
    for (int row = 0; row < grid.RowCount(); ++row) {
        line.clear();
        AppendRowText(line, grid.Rows(row));
        line += '\n';
        hash.Update(line);
    }
    return hash.Final();
}
