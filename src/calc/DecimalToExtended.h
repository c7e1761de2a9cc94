#pragma once

#include "calc/NumberText.h"

#include <cstdint>

// The extended value nearest to significand x 10^exponent, ties to even:
// +infinity above the extended range, +0 below half the smallest subnormal.
// The significand has at most 29 decimal digits.
Extended DecimalToExtended(unsigned __int128 significand, std::int64_t exponent);
