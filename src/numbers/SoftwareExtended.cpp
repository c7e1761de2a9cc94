#include "numbers/SoftwareExtended.h"

#include <array>
#include <bit>

using namespace extended_format;

namespace {

constexpr int DoubleFractionBits = 52;
constexpr int DoubleExponentBias = 1023;
constexpr std::uint64_t DoubleFractionMask = (std::uint64_t{1} << DoubleFractionBits) - 1;
constexpr std::uint64_t DoubleSpecialExponent = 0x7FF;
// The place of the lowest bit of a subnormal double: 2^-1074.
constexpr int DoubleLowestBit = 1 - DoubleExponentBias - DoubleFractionBits;
// Significand bits that a double has no room for.
constexpr int DroppedBits = SignificandBits - 1 - DoubleFractionBits;

int LeadingZeros(unsigned __int128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// value >> shift, for a shift from 1 to the width of the type, rounded to
// nearest with ties to even; inexact stands for bits below value's lowest.
template <typename Unsigned> Unsigned ShiftRounded(Unsigned value, int shift, bool inexact) {
    constexpr int Width = sizeof(Unsigned) * 8;
    const Unsigned kept = shift == Width ? 0 : value >> shift;
    const bool half = ((value >> (shift - 1)) & 1) != 0;
    const Unsigned belowHalf = (Unsigned{1} << (shift - 1)) - 1;
    const bool beyondHalf = inexact || (value & belowHalf) != 0;
    return kept + ((half && (beyondHalf || (kept & 1) != 0)) ? 1 : 0);
}

// 5^k for k <= 27 fits 63 bits.
constexpr std::array<std::uint64_t, 28> PowersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (auto &p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

} // namespace

SoftwareExtended::SoftwareExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> DoubleFractionBits) & DoubleSpecialExponent);
    const std::uint64_t fraction = bits & DoubleFractionMask;
    if (biased == DoubleSpecialExponent) {
        // A NaN keeps its payload and becomes quiet, as loading it does on x87.
        const std::uint64_t payload = fraction == 0 ? 0 : QuietBit | (fraction << DroppedBits);
        parts_ = {negative, SpecialExponent, IntegerBit | payload};
    } else if (biased == 0 && fraction == 0) {
        parts_ = {negative, 0, 0};
    } else if (biased == 0) {
        const int zeros = std::countl_zero(fraction);
        const int exponent = DoubleLowestBit - zeros + (SignificandBits - 1);
        parts_ = {negative, static_cast<std::uint16_t>(exponent + ExponentBias), fraction << zeros};
    } else {
        parts_ = {negative, static_cast<std::uint16_t>(biased - DoubleExponentBias + ExponentBias),
                  IntegerBit | (fraction << DroppedBits)};
    }
}

SoftwareExtended SoftwareExtended::Exact(std::uint64_t significand, int exponent) {
    if (significand == 0) {
        return SoftwareExtended();
    }
    const int zeros = std::countl_zero(significand);
    const int biased = exponent + (SignificandBits - 1) - zeros + ExponentBias;
    if (biased >= 1) {
        return FromParts({false, static_cast<std::uint16_t>(biased), significand << zeros});
    }
    return FromParts({false, 0, significand << (exponent - LowestBit)});
}

namespace {

// (magnitude + f) x 2^exponent rounded to nearest, ties to even, where
// 0 <= f < 1 and f > 0 exactly when inexact is set; magnitude has more than
// 64 bits when inexact is set, and the result is a normal value.
SoftwareExtended RoundedNormal(unsigned __int128 magnitude, int exponent, bool inexact) {
    const int bits = 128 - LeadingZeros(magnitude);
    if (bits <= SignificandBits) {
        return SoftwareExtended::Exact(static_cast<std::uint64_t>(magnitude), exponent);
    }
    int shift = bits - SignificandBits;
    auto rounded = ShiftRounded(magnitude, shift, inexact);
    if ((rounded >> SignificandBits) != 0) { // 2^64 is 2^63 one place higher
        rounded >>= 1;
        ++shift;
    }
    const int biased = exponent + shift + (SignificandBits - 1) + ExponentBias;
    return SoftwareExtended::FromParts(
        {false, static_cast<std::uint16_t>(biased), static_cast<std::uint64_t>(rounded)});
}

} // namespace

// significand x 10^k is significand x 5^k x 2^k; and the quotient by 5^k of
// the significand shifted to the top of 128 bits keeps 65 bits or more, with
// the remainder telling whether it is exact.
SoftwareExtended SoftwareExtended::SmallDecimal(std::uint64_t significand, int exponent) {
    using Wide = unsigned __int128;
    if (significand == 0) {
        return SoftwareExtended();
    }
    if (exponent >= 0) {
        return RoundedNormal(Wide{significand} * PowersOfFive[exponent], exponent, false);
    }
    const int shift = 64 + std::countl_zero(significand);
    const Wide dividend = Wide{significand} << shift;
    const std::uint64_t divisor = PowersOfFive[-exponent];
    return RoundedNormal(dividend / divisor, exponent - shift, dividend % divisor != 0);
}

SoftwareExtended::operator double() const {
    const std::uint64_t sign = parts_.Negative ? std::uint64_t{1} << 63 : 0;
    if (parts_.BiasedExponent == SpecialExponent) {
        // A NaN keeps the top of its payload and comes out quiet, as x87 stores it.
        const std::uint64_t quiet = IsNaN() ? std::uint64_t{1} << (DoubleFractionBits - 1) : 0;
        const std::uint64_t payload =
            quiet | ((parts_.Significand >> DroppedBits) & DoubleFractionMask);
        return std::bit_cast<double>(sign | (DoubleSpecialExponent << DoubleFractionBits) |
                                     payload);
    }
    if (parts_.Significand == 0) {
        return std::bit_cast<double>(sign);
    }
    // The value as significand x 2^exponent with the integer bit at the top.
    std::uint64_t significand = parts_.Significand;
    int exponent = parts_.BiasedExponent - ExponentBias - (SignificandBits - 1);
    if (parts_.BiasedExponent == 0) {
        const int zeros = std::countl_zero(significand);
        significand <<= zeros;
        exponent = LowestBit - zeros;
    }
    const int top = exponent + (SignificandBits - 1);
    if (top > DoubleExponentBias) {
        return std::bit_cast<double>(sign | (DoubleSpecialExponent << DoubleFractionBits));
    }
    if (top >= 1 - DoubleExponentBias) {
        // The integer bit lands on the exponent field's lowest bit, so a
        // carry out of the fraction raises the exponent, up to infinity.
        const std::uint64_t rounded = ShiftRounded(significand, DroppedBits, false);
        const auto field = static_cast<std::uint64_t>(top + DoubleExponentBias - 1);
        return std::bit_cast<double>(sign | ((field << DoubleFractionBits) + rounded));
    }
    const int shift = DoubleLowestBit - exponent;
    if (shift > 64) {
        return std::bit_cast<double>(sign);
    }
    // A carry out of the largest subnormal gives the smallest normal double.
    return std::bit_cast<double>(sign | ShiftRounded(significand, shift, false));
}

bool operator==(SoftwareExtended a, SoftwareExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
        return false;
    }
    const ExtendedParts x = a.Parts();
    const ExtendedParts y = b.Parts();
    if (x.Significand == 0 && y.Significand == 0) {
        return true;
    }
    return x.Negative == y.Negative && x.BiasedExponent == y.BiasedExponent &&
           x.Significand == y.Significand;
}

bool operator<(SoftwareExtended a, SoftwareExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
        return false;
    }
    const ExtendedParts x = a.Parts();
    const ExtendedParts y = b.Parts();
    if (x.Negative != y.Negative) {
        return x.Negative && (x.Significand != 0 || y.Significand != 0);
    }
    // Exponent first, then significand, orders the magnitudes, subnormals included.
    const bool smallerMagnitude = x.BiasedExponent != y.BiasedExponent
                                      ? x.BiasedExponent < y.BiasedExponent
                                      : x.Significand < y.Significand;
    const bool largerMagnitude = x.BiasedExponent != y.BiasedExponent
                                     ? x.BiasedExponent > y.BiasedExponent
                                     : x.Significand > y.Significand;
    return x.Negative ? largerMagnitude : smallerMagnitude;
}
