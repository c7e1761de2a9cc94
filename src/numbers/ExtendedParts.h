#pragma once

#include <cstdint>

// An extended value as its three fields: the sign, the 15-bit biased
// exponent and the 64-bit significand with its explicit integer bit. The
// exponent is 0 for zero and subnormal values (whose integer bit is clear and
// whose scale is that of exponent 1) and 0x7FFF for infinities (significand
// 2^63) and NaN (any other significand).
struct ExtendedParts {
    bool Negative;
    std::uint16_t BiasedExponent;
    std::uint64_t Significand;
};

namespace extended_format {

constexpr int SignificandBits = 64;
constexpr int ExponentBias = 16383;
constexpr std::uint16_t SpecialExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// The place of the lowest significand bit of a subnormal value: 2^-16445.
constexpr int LowestBit = 1 - ExponentBias - (SignificandBits - 1);

} // namespace extended_format
