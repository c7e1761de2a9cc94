#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "files/FileVersion.h"
#include "files/OldContentKeeper.h"
#include "table/HoldingsTable.h"

// Returns the file as written, with the fingerprint of its bytes as
// SaveTextDigest gives it. The keeper, where given, keeps the old file
// before it is replaced, unless its bytes are known (by oldFingerprint) to be
// the very bytes written now.
FileVersion SaveGridToCsv(const HoldingsTable &grid, const std::string &path,
                          OldContentKeeper *keeper = nullptr,
                          std::optional<TextFingerprintValue> oldFingerprint = std::nullopt);
// Returns the file as read.
FileVersion LoadGridFromCsv(HoldingsTable &grid, const std::string &path);
