#pragma once

#include "numbers/NumberText.h"

#include <array>
#include <cstdint>

// The extended value nearest to significand x 10^exponent, ties to even:
// +infinity above the extended range, +0 below half the smallest subnormal.
// The significand has at most 29 decimal digits.
Extended DecimalToExtended(unsigned __int128 significand, std::int64_t exponent);

// 10^k for k <= 27 has at most 64 significant bits (5^27 < 2^63), so each is
// exact, and one multiplication or division of exact operands rounds once.
constexpr int ExactPowerLimit = 27;

#if HARUVEST_EXTENDED_IN_SOFTWARE

// DecimalToExtended for a 64-bit significand and |exponent| <= 27.
inline Extended SmallDecimalToExtended(std::uint64_t significand, int exponent) {
    return Extended::SmallDecimal(significand, exponent);
}

#else

inline constexpr std::array<long double, ExactPowerLimit + 1> ExactPowersOfTen = [] {
    std::array<long double, ExactPowerLimit + 1> powers{};
    long double power = 1;
    for (auto &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// DecimalToExtended for a 64-bit significand and |exponent| <= 27: one
// rounding of exact operands, so that a reader can have it inline.
inline Extended SmallDecimalToExtended(std::uint64_t significand, int exponent) {
    const auto exact = static_cast<long double>(significand);
    return exponent >= 0 ? exact * ExactPowersOfTen[exponent] : exact / ExactPowersOfTen[-exponent];
}

#endif
