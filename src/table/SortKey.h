#pragma once

#include <cstdint>
#include <string_view>

#include "numbers/Extended.h"

// The value a cell sorts by: its number, commas dropped, or 0.
Extended SortKey(std::string_view text);

// A row's sort key without NaN above the row's position as one integer.
// Without a NaN the keys are totally ordered, and the merge sort's order,
// the larger key first and equal keys in their old order, is the one that
// sorting these integers largest first gives. The key takes bits 32 to 111:
// the extended value's sign, exponent and significand, the bits of a negative
// value turned over so that a larger magnitude comes lower; -0 reads as 0,
// which it equals. The position takes the low 32 bits, turned over so that a
// lower position comes higher.
using PackedSortEntry = unsigned __int128;

constexpr int PackedKeyShift = 32;

inline PackedSortEntry PackSortEntry(Extended key, int row) {
    if (key == 0)
        key = 0;
    const ExtendedParts parts = PartsOf(key);
    const bool negative = parts.Negative;
    const std::uint64_t low = negative ? ~parts.Significand : parts.Significand;
    const auto high = static_cast<std::uint16_t>(negative ? 0x7FFF - parts.BiasedExponent
                                                          : 0x8000 | parts.BiasedExponent);
    return (PackedSortEntry{high} << 96) | (PackedSortEntry{low} << PackedKeyShift) |
           (UINT32_MAX - static_cast<std::uint32_t>(row));
}

inline int RowOf(PackedSortEntry entry) {
    return static_cast<int>(UINT32_MAX - static_cast<std::uint32_t>(entry));
}
