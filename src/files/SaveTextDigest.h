#pragma once

#include "files/TextFingerprint.h"
#include "table/HoldingsTable.h"

// The digest of the bytes that saving the table would write, taken piece by
// piece: the program can tell whether a save would change the file without
// keeping a second copy of a large table's text.
TextFingerprintValue SaveTextDigest(const HoldingsTable &table);
