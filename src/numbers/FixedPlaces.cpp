#include "numbers/FixedPlaces.h"
#include "numbers/BinaryDouble.h"

#include <bit>

namespace {

constexpr std::uint64_t PowersOfTen[] = {1, 10, 100, 1000};
// Below 10^12 the leading digit is at place 11 or lower, so the digit that
// decides a rounding to two decimals is among the first 15 of the 21 that
// the rounding to even keeps, and the product below fits 64 bits.
constexpr double MagnitudeLimit = 1e12;
// The 21-digit rounding to even ends at least six places below the decisive
// digit, so it carries into that digit only from a fraction of at least
// 1 - 10^-6 of the digit's unit; anything below 1 - 2^-10 is safe.
constexpr int NearOneBits = 10;

} // namespace

bool FixedPlaces(double magnitude, int decimals, std::uint64_t &kept) {
    if (!(magnitude < MagnitudeLimit) || decimals < 0 || decimals > MaxFixedPlacesDecimals) {
        return false;
    }
    const auto [significand, exponent2, biased] = SplitDouble(magnitude);
    // magnitude x 10^(decimals + 1) = scaled x 2^-shift, scaled < 2^63.
    const std::uint64_t scaled = significand * PowersOfTen[decimals + 1];
    const int shift = -exponent2;
    if (shift <= 0) {
        return false;
    }
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    if (shift < 64) {
        whole = scaled >> shift;
        fraction = scaled & ((std::uint64_t{1} << shift) - 1);
        if (shift >= NearOneBits &&
            fraction >> (shift - NearOneBits) == (std::uint64_t{1} << NearOneBits) - 1) {
            return false;
        }
    }
    // whole holds the digits down to one place below the last one kept.
    const std::uint64_t decisive = whole % 10;
    // A 4 rounds up only when 9s follow it; a next digit of 7 or less stays
    // below 9 even if the 21-digit rounding carries into it.
    if (decisive == 4 &&
        (shift >= 64 || ((static_cast<unsigned __int128>(fraction) * 10) >> shift) > 7)) {
        return false;
    }
    kept = whole / 10 + (decisive >= 5 ? 1 : 0);
    return true;
}
