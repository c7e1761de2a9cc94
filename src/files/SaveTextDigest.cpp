/*
 * Hashes the save text by passing WriteSaveText's pieces straight to a TextFingerprint.
 */
#include "files/SaveTextDigest.h"

#include "files/SaveText.h"

TextFingerprintValue SaveTextDigest(const HoldingsTable &grid) {
    TextFingerprint hash;
    WriteSaveText(grid, [&](std::string_view piece) { hash.Update(piece); });
    return hash.Value();
}
