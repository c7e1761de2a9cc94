#pragma once

#include <array>
#include <string_view>

#include "table/HoldingsTable.h"

// Captions of columns 1 to 8; the number column has none.
inline constexpr std::array<std::string_view, ColCount - 1> HeaderCaptions = {
    "銘柄No", "銘柄", "保有株数", "取得単価", "予想1株配当", "予想配当", "利回り", "割合%"};

// Writes the captions into row 0, columns 1 to 8; the corner cell is left alone.
void SetHeaderCaptions(HoldingsTable &table);
