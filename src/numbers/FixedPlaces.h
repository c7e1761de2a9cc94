#pragma once

#include <cstdint>

// The most decimals FixedPlaces serves: the magnitude times 10^(decimals + 1)
// must stay a 64-bit product.
constexpr int MaxFixedPlacesDecimals = 2;

// What FormatFixed keeps of a magnitude below 10^12 for 0 <= decimals <= 2:
// kept x 10^-decimals is the magnitude rounded as its digits would be, read
// from one 64-bit product. False where that product cannot tell: a decisive
// digit 4 followed by an 8 or a 9, whose rounding looks at the digits further
// down, and a magnitude so
// near the next unit of the last place kept that the 21-digit rounding could
// carry into it.
bool FixedPlaces(double magnitude, int decimals, std::uint64_t &kept);
