#include "numbers/IntegerEvenDigits.h"
#include "numbers/BinaryDouble.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using Wide = unsigned __int128;

// Scaling a 53-bit significand by 5^32 still fits 128 bits: 5^32 < 2^75.
constexpr int MaxScale = 32;

template <int Count, int Base>
constexpr std::array<Wide, Count> Powers = [] {
    std::array<Wide, Count> powers{};
    Wide power = 1;
    for (Wide &p : powers) {
        p = power;
        power *= Base;
    }
    return powers;
}();

constexpr auto PowersOfFive = Powers<MaxScale + 1, 5>;
// 5^27 < 2^63: up to this scale the product is one 64-bit multiplication.
constexpr int NarrowScale = 27;
constexpr auto PowersOfTen = Powers<MaxEvenDigits + 1, 10>;
constexpr std::uint64_t TenToEight = 100000000;
constexpr std::uint64_t TenToSixteen = 10000000000000000;
constexpr std::uint64_t FiveToSixteen = 152587890625;

// The doubles nearest to 10^-22 .. 10^22, which tell the place of a leading
// digit but for values within a rounding of a power of ten; the whole part's
// range is checked anyway.
constexpr int NearestPowerLimit = 22;
constexpr std::array<double, 2 *NearestPowerLimit + 1> NearestPowersOfTen = [] {
    std::array<double, 2 * NearestPowerLimit + 1> powers{};
    double power = 1;
    for (int j = 0; j <= NearestPowerLimit; ++j, power *= 10) {
        powers[NearestPowerLimit + j] = power;
        powers[NearestPowerLimit - j] = 1 / power;
    }
    return powers;
}();

int BitWidth(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high)
                     : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(value)));
}

// What lies below the whole part, measured against one half.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

struct Scaled {
    Wide Whole;
    Rest Fraction;
};

// significand x 2^exponent2 x 10^scale split into its whole part and the
// rest, for 0 <= scale <= 32; nullopt where the whole part would not fit.
std::optional<Scaled> ScaleByPowerOfTen(std::uint64_t significand, int exponent2, int scale) {
    const Wide product = scale <= NarrowScale
                             ? Wide{significand} * static_cast<std::uint64_t>(PowersOfFive[scale])
                             : significand * PowersOfFive[scale];
    const int shift = exponent2 + scale;
    if (shift >= 0) {
        if (BitWidth(product) + shift > 127) {
            return std::nullopt;
        }
        return Scaled{product << shift, Rest::Zero};
    }
    const int dropped = -shift;
    if (dropped > 127) {
        return std::nullopt;
    }
    const Wide rest = product & ((Wide{1} << dropped) - 1);
    const Wide half = Wide{1} << (dropped - 1);
    const Rest fraction = rest == 0      ? Rest::Zero
                          : rest < half  ? Rest::BelowHalf
                          : rest == half ? Rest::Half
                                         : Rest::AboveHalf;
    return Scaled{product >> dropped, fraction};
}

// The eight ASCII digits of a value below 10^8, the first digit in the lowest
// byte, worked out in the lanes of one register so that they are stored at once.
// The lowest byte is stored first only on a little-endian processor, as
// x86-64 and arm64 Linux both are.
static_assert(std::endian::native == std::endian::little);
std::uint64_t EightDigits(std::uint32_t value) {
    std::uint64_t x = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (x * 10486 >> 20) & 0x0000007F0000007FULL;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = (x * 103 >> 10) & 0x000F000F000F000FULL;
    x = tens | (x - tens * 10) << 8;
    return x + 0x3030303030303030ULL;
}

void WriteEight(std::uint32_t value, char *out) {
    const std::uint64_t digits = EightDigits(value);
    std::memcpy(out, &digits, sizeof digits);
}

// The k digits of a k-digit whole number, 17 <= k <= 21, in three stores
// that leave the digits behind them to the next: the first k - 16 digits,
// then twice eight. whole / 10^16 is (whole / 2^16) / 5^16, a 64-bit division
// as whole / 2^16 < 2^55.
void WriteDigits(Wide whole, int k, char *out) {
    const std::uint64_t high = static_cast<std::uint64_t>(whole >> 16) / FiveToSixteen;
    const auto low = static_cast<std::uint64_t>(whole - Wide{high} * TenToSixteen);
    const std::uint64_t leading = EightDigits(static_cast<std::uint32_t>(high)) >> (8 * (24 - k));
    std::memcpy(out, &leading, sizeof leading);
    WriteEight(static_cast<std::uint32_t>(low / TenToEight), out + k - 16);
    WriteEight(static_cast<std::uint32_t>(low % TenToEight), out + k - 8);
}

int TrailingZeros(const RoundedDigits &digits, int length) {
    int zeros = 0;
    while (zeros < length && digits.Digits[length - 1 - zeros] == '0') {
        ++zeros;
    }
    return zeros;
}

// RoundEven of the exact expansion, whose first k digits are the k-digit
// whole number and whose later ones the rest stands for.
void RoundWhole(Scaled scaled, int exponent, int k, RoundedDigits &digits) {
    digits.Exponent = exponent;
    const bool up = scaled.Fraction == Rest::AboveHalf ||
                    (scaled.Fraction == Rest::Half && (scaled.Whole & 1) != 0);
    if (up && ++scaled.Whole == PowersOfTen[k]) {
        digits.Digits[0] = '1';
        digits.Length = 1;
        ++digits.Exponent;
        return;
    }
    WriteDigits(scaled.Whole, k, digits.Digits.data());
    digits.Length = k;
    if (up) {
        // The zeros a carry leaves are not digits of the result.
        digits.Length = k - TrailingZeros(digits, k);
    } else if (scaled.Fraction == Rest::Zero) {
        // An exact expansion ends at its last non-zero digit, or at the units.
        digits.Length = std::max(k - TrailingZeros(digits, k), exponent + 1);
    }
}

} // namespace

bool IntegerEvenDigits(double magnitude, int k, RoundedDigits &digits) {
    const auto [significand, exponent2, biased] = SplitDouble(magnitude);
    if (biased == 0 || biased == 0x7FF || k < MinEvenDigits || k > MaxEvenDigits) {
        return false;
    }
    // The place of the leading digit is this estimate or the one above it:
    // 78913 / 2^18 is log10(2) to within 3e-7, and the shift rounds down.
    int exponent = ((52 + exponent2) * 78913) >> 18;
    if (exponent + 1 >= -NearestPowerLimit && exponent + 1 <= NearestPowerLimit &&
        magnitude >= NearestPowersOfTen[exponent + 1 + NearestPowerLimit]) {
        ++exponent;
    }
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int scale = k - 1 - exponent;
        if (scale < 0 || scale > MaxScale) {
            return false;
        }
        const std::optional<Scaled> scaled = ScaleByPowerOfTen(significand, exponent2, scale);
        if (!scaled || scaled->Whole < PowersOfTen[k - 1]) {
            return false;
        }
        if (scaled->Whole < PowersOfTen[k]) {
            RoundWhole(*scaled, exponent, k, digits);
            return true;
        }
    }
    return false;
}
