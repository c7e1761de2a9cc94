#pragma once

#include <string>
#include <string_view>

#include "files/TextFingerprint.h"
#include "table/HoldingsTable.h"

std::string RowTextOf(const HoldingsTable &grid, int row);
void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text);
// Returns the fingerprint of the bytes written, as SaveTextDigest gives it.
TextFingerprintValue SaveGridToCsv(const HoldingsTable &grid, const std::string &path);
void LoadGridFromCsv(HoldingsTable &grid, const std::string &path);
