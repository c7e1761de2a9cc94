#pragma once

#include <string>
#include <vector>

#include "TempDir.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"
#include "table/GridException.h"

// Whatever a file holds, once it has loaded, saving the table must write a
// file that loads back as the same table and that a second save writes again
// byte for byte; and the fingerprint a save returns, like the digest taken
// from the table, must be the one of the bytes it wrote.
//
// Loads the file at path, saves the table over it, loads it again and saves
// once more. Returns what went wrong, or the empty text when everything held
// or the file does not load at all (it has no lines).
inline std::string SaveRoundTripFault(const std::string &path) {
    const auto cellsOf = [](const HoldingsTable &table) {
        std::vector<TableRow> rows;
        for (int row = 0; row < table.RowCount(); ++row)
            rows.push_back(table.Rows(row));
        return rows;
    };
    const auto digestOf = [](const std::string &bytes) {
        TextFingerprint hash;
        hash.Update(bytes);
        return hash.Value();
    };
    HoldingsTable loaded;
    try {
        LoadGridFromCsv(loaded, path);
    } catch (const EGridException &) {
        return {};
    }
    const TextFingerprintValue returned = SaveGridToCsv(loaded, path).Fingerprint;
    const std::string saved = ReadBytes(path);
    if (returned != digestOf(saved))
        return "the first save returned another fingerprint than that of its bytes";
    if (SaveTextDigest(loaded) != returned)
        return "the table's digest differs from the fingerprint of the saved bytes";
    HoldingsTable reloaded;
    LoadGridFromCsv(reloaded, path);
    if (cellsOf(reloaded) != cellsOf(loaded))
        return "the saved file loads as another table";
    const TextFingerprintValue again = SaveGridToCsv(reloaded, path).Fingerprint;
    if (ReadBytes(path) != saved)
        return "the second save wrote other bytes than the first";
    if (again != returned)
        return "the second save returned another fingerprint";
    return {};
}
