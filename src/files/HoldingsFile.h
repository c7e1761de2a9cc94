#pragma once

#include <string>
#include <string_view>

#include "table/HoldingsTable.h"

std::string RowTextOf(const HoldingsTable &grid, int row);
void ReplaceRowFromText(HoldingsTable &grid, int row, std::string_view text);
void SaveGridToCsv(const HoldingsTable &grid, const std::string &path);
void LoadGridFromCsv(HoldingsTable &grid, const std::string &path);
