#pragma once

#include "numbers/ExtendedParts.h"

#include <cstdint>
#include <limits>

// x87 extended precision in software, for processors whose long double is
// another format: the same 64-bit significand, 15-bit exponent, subnormals,
// infinities and NaN, rounding to nearest with ties to even, so that a text
// reads as the same value, narrows to the same double and sorts the same on
// every processor. It does only what the number rules need: construction,
// negation, comparison and narrowing to double.
class SoftwareExtended {
  public:
    constexpr SoftwareExtended() = default;
    // Every double has an exact extended value; an integer is taken through
    // double, so only small constants such as 0 and 42 belong here.
    SoftwareExtended(double value);
    SoftwareExtended(int value) : SoftwareExtended(static_cast<double>(value)) {}

    static constexpr SoftwareExtended FromParts(ExtendedParts parts) {
        return SoftwareExtended(parts);
    }
    constexpr ExtendedParts Parts() const { return parts_; }

    // significand x 2^exponent, which must be an extended value exactly
    // (a subnormal one included): no rounding takes place. 2^16384, where a
    // rounding carries beyond the largest value, comes out as infinity.
    static SoftwareExtended Exact(std::uint64_t significand, int exponent);
    // significand x 10^exponent for |exponent| <= 27, rounded once to
    // nearest, ties to even, as the x87 multiplication or division of the
    // two exact operands rounds it.
    static SoftwareExtended SmallDecimal(std::uint64_t significand, int exponent);

    // Rounds once to nearest, ties to even, to a double: beyond the double
    // range an infinity of the same sign, below it a subnormal or a zero.
    explicit operator double() const;

    constexpr SoftwareExtended operator-() const {
        ExtendedParts negated = parts_;
        negated.Negative = !negated.Negative;
        return SoftwareExtended(negated);
    }

    friend bool operator==(SoftwareExtended a, SoftwareExtended b);
    friend bool operator<(SoftwareExtended a, SoftwareExtended b);
    friend bool operator!=(SoftwareExtended a, SoftwareExtended b) { return !(a == b); }
    friend bool operator>(SoftwareExtended a, SoftwareExtended b) { return b < a; }
    friend bool operator<=(SoftwareExtended a, SoftwareExtended b) { return a < b || a == b; }
    friend bool operator>=(SoftwareExtended a, SoftwareExtended b) { return b < a || a == b; }

    constexpr bool IsNaN() const {
        return parts_.BiasedExponent == extended_format::SpecialExponent &&
               parts_.Significand != extended_format::IntegerBit;
    }

  private:
    constexpr explicit SoftwareExtended(ExtendedParts parts) : parts_(parts) {}

    ExtendedParts parts_{false, 0, 0};
};

template <> class std::numeric_limits<SoftwareExtended> {
  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int digits = extended_format::SignificandBits;
    static constexpr SoftwareExtended infinity() {
        return SoftwareExtended::FromParts(
            {false, extended_format::SpecialExponent, extended_format::IntegerBit});
    }
    static constexpr SoftwareExtended quiet_NaN() {
        return SoftwareExtended::FromParts(
            {false, extended_format::SpecialExponent,
             extended_format::IntegerBit | extended_format::QuietBit});
    }
    static constexpr SoftwareExtended max() {
        return SoftwareExtended::FromParts(
            {false, extended_format::SpecialExponent - 1, ~std::uint64_t{0}});
    }
    static constexpr SoftwareExtended lowest() { return -max(); }
    static constexpr SoftwareExtended min() {
        return SoftwareExtended::FromParts({false, 1, extended_format::IntegerBit});
    }
    static constexpr SoftwareExtended denorm_min() {
        return SoftwareExtended::FromParts({false, 0, 1});
    }
};
