#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "files/FileVersion.h"
#include "files/LineFile.h"
#include "files/OldContentKeeper.h"
#include "table/HoldingsTable.h"

// Returns the file as written, with the fingerprint of its bytes as
// SaveTextDigest gives it. The keeper, where given, keeps the old file
// before it is replaced, unless its bytes are known (by oldFingerprint) to be
// the very bytes written now.
// Where expected is given, only the file it says is replaced (see
// WriteFileBytes).
FileVersion SaveGridToCsv(const HoldingsTable &table, const std::string &path,
                          OldContentKeeper *keeper = nullptr,
                          std::optional<TextFingerprintValue> oldFingerprint = std::nullopt,
                          const std::optional<FileVersion> *expected = nullptr);
// The file as a load read it, and whether a save of the table as loaded
// writes the file's very bytes again: then the file's fingerprint is also
// that of the table's save text, and start-up need not work that out.
struct LoadedFile {
    FileVersion Version;
    bool SavesAsRead = false;
};
LoadedFile LoadGridFromCsv(HoldingsTable &table, const std::string &path);
// The same from bytes already read, which become the table's text store; the
// file's identity is the one the bytes came with.
LoadedFile LoadGridFromBytes(HoldingsTable &table, FileBytes bytes);
