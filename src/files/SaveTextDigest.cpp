/*
 * Fingerprints a table's save text while it is produced.
 */
#include "files/SaveTextDigest.h"

#include "files/SaveText.h"

TextFingerprintValue SaveTextDigest(const HoldingsTable &table) {
    TextFingerprint hash;
    // Pieces arrive in order on this thread, so hash needs no lock.
    WriteSaveText(table, [&](std::string_view piece) { hash.Update(piece); });
    return hash.Value();
}
