#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "files/FileVersion.h"
#include "files/OldContentKeeper.h"
#include "table/HoldingsTable.h"

std::string RowTextOf(const HoldingsTable &grid, int row);
void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text);
// Returns the file as written, with the fingerprint of its bytes as
// SaveTextDigest gives it. The keeper, where given, keeps the old file
// before it is replaced, unless its bytes are known (by oldFingerprint) to be
// the very bytes written now.
FileVersion SaveGridToCsv(const HoldingsTable &grid, const std::string &path,
                          OldContentKeeper *keeper = nullptr,
                          std::optional<TextFingerprintValue> oldFingerprint = std::nullopt);
// Returns the file as read.
FileVersion LoadGridFromCsv(HoldingsTable &grid, const std::string &path);
