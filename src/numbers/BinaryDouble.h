#pragma once

#include <bit>
#include <cstdint>

// A non-negative double as Significand x 2^Exponent, the hidden bit of a
// normal value included; BiasedExponent is the stored field, 0 for zero and
// subnormal values and 0x7FF for infinities and NaN.
struct BinaryDouble {
    std::uint64_t Significand;
    int Exponent;
    int BiasedExponent;
};

inline BinaryDouble SplitDouble(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return {fraction, -1074, biased};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075, biased};
}
