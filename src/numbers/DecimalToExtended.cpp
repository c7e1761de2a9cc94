#include "numbers/DecimalToExtended.h"

#include <gmp.h>

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr int SignificandBits = extended_format::SignificandBits;
// 2^-16445, the smallest subnormal, is the lowest bit an extended value has.
constexpr long LowestBit = extended_format::LowestBit;
constexpr long HighestBit = extended_format::ExponentBias;
// Decimal places beyond which a value is surely infinite or surely rounds to
// zero (1.19e4932 is the largest finite value, 3.6e-4951 the smallest).
constexpr std::int64_t OverflowPlace = 4933;
constexpr std::int64_t UnderflowPlace = -4952;

int DecimalDigitCount(unsigned __int128 value) {
    int count = 0;
    for (; value != 0; value /= 10) {
        ++count;
    }
    return count;
}

// RAII for the few big integers of the exact conversion.
struct BigInteger {
    mpz_t Value;
    BigInteger() { mpz_init(Value); }
    ~BigInteger() { mpz_clear(Value); }
    BigInteger(const BigInteger &) = delete;
    BigInteger &operator=(const BigInteger &) = delete;
};

void SetFrom128(mpz_t target, unsigned __int128 value) {
    mpz_set_ui(target, static_cast<unsigned long>(value >> 64));
    mpz_mul_2exp(target, target, 64);
    mpz_add_ui(target, target, static_cast<unsigned long>(value));
}

// Rounds (q + f) x 2^e, 0 <= f < 1 and f > 0 exactly when inexact is set, to
// the nearest extended value, ties to even, subnormals included.
Extended RoundToExtended(mpz_t q, long e, bool inexact) {
    const long top = e + static_cast<long>(mpz_sizeinbase(q, 2)) - 1;
    if (top > HighestBit) {
        return std::numeric_limits<Extended>::infinity();
    }
    long lowest = std::max(top - (SignificandBits - 1), LowestBit);
    const long shift = lowest - e;
    if (shift <= 0) {
        return ExactExtended(mpz_get_ui(q), static_cast<int>(e));
    }
    const bool half = mpz_tstbit(q, shift - 1) != 0;
    const bool beyondHalf = inexact || mpz_scan1(q, 0) < static_cast<mp_bitcnt_t>(shift - 1);
    mpz_fdiv_q_2exp(q, q, shift);
    if (half && (beyondHalf || mpz_odd_p(q))) {
        mpz_add_ui(q, q, 1);
    }
    if (mpz_sizeinbase(q, 2) > SignificandBits) {
        mpz_fdiv_q_2exp(q, q, 1);
        ++lowest;
    }
    return ExactExtended(mpz_get_ui(q), static_cast<int>(lowest));
}

Extended ExactConversion(unsigned __int128 significand, std::int64_t exponent) {
    BigInteger value;
    BigInteger power;
    SetFrom128(value.Value, significand);
    mpz_ui_pow_ui(power.Value, 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    if (exponent >= 0) {
        mpz_mul(value.Value, value.Value, power.Value);
        return RoundToExtended(value.Value, 0, false);
    }
    // Scale so that the quotient keeps at least 65 bits: two beyond the
    // significand decide the rounding, the remainder says whether it is exact.
    const long scale = static_cast<long>(mpz_sizeinbase(power.Value, 2)) -
                       static_cast<long>(mpz_sizeinbase(value.Value, 2)) + SignificandBits + 2;
    if (scale >= 0) {
        mpz_mul_2exp(value.Value, value.Value, scale);
    } else {
        mpz_mul_2exp(power.Value, power.Value, -scale);
    }
    BigInteger remainder;
    mpz_tdiv_qr(value.Value, remainder.Value, value.Value, power.Value);
    return RoundToExtended(value.Value, -scale, mpz_sgn(remainder.Value) != 0);
}

} // namespace

Extended DecimalToExtended(unsigned __int128 significand, std::int64_t exponent) {
    if (significand == 0) {
        return 0;
    }
    if ((significand >> 64) == 0 && exponent >= -ExactPowerLimit && exponent <= ExactPowerLimit) {
        return SmallDecimalToExtended(static_cast<std::uint64_t>(significand),
                                      static_cast<int>(exponent));
    }
    const int digits = DecimalDigitCount(significand);
    if (digits - 1 + exponent > OverflowPlace) {
        return std::numeric_limits<Extended>::infinity();
    }
    if (digits + exponent < UnderflowPlace) {
        return 0;
    }
    return ExactConversion(significand, exponent);
}
