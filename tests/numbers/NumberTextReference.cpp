/*
 * Computes number texts and binary roundings in exact GMP arithmetic, so that digits are lost only
 * in the rounding steps. A double is written out to its full decimal expansion, rounded half to
 * even to 17 or 21 digits, then half upward to the digits shown, and turned into text last; the
 * order of the two roundings affects the result. The later functions work on rationals and round
 * them to the 64 bits of an extended or the 53 of a double. The functions share no state.
 */
#include "NumberTextReference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reference {
namespace {

mpz_class PowerOf(unsigned long base, unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

// Base 10 is spelled out because the default base reads a leading 0 as octal, and dropped digits
// can begin with one. Empty text would make mpz_class throw.
mpz_class DigitsValue(const std::string &text) {
    return text.empty() ? mpz_class(0) : mpz_class(text, 10);
}

// Adds one to the integer of the first `count` digits; a result one digit
// longer becomes "1" a place higher, any other loses its trailing zeros.
Digits IncrementPrefix(const Digits &digits, long count) {
    Digits result;
    result.Exponent = digits.Exponent;
    // A count of 0 works too: 0 + 1 gives "1" a place higher, which is how 0.5 becomes 1 at no
    // decimals.
    const mpz_class incremented = DigitsValue(digits.Text.substr(0, count)) + 1;
    std::string text = incremented.get_str();
    if (static_cast<long>(text.size()) > count) {
        result.Text = "1";
        result.Exponent += 1;
        return result;
    }
    text.erase(text.find_last_not_of('0') + 1);
    result.Text = text;
    return result;
}

std::string SignedText(bool negative, const std::string &text) {
    return negative ? "-" + text : text;
}

std::string ExponentText(const Digits &digits, bool negative) {
    std::string mantissa = digits.Text;
    mantissa.erase(std::max<std::size_t>(mantissa.find_last_not_of('0') + 1, 1));
    std::string text(1, mantissa[0]);
    if (mantissa.size() > 1) {
        text += "." + mantissa.substr(1);
    }
    return SignedText(negative, text + "E" + std::to_string(digits.Exponent));
}

// The value digits x 10^(Exponent - length + 1) times 10^scale, which must be whole.
mpz_class ScaledValue(const Digits &digits, long scale) {
    // Digits 12345 with exponent 1, that is 12.345, at scale 3 give 1 - 5 + 1 + 3 = 0 and so
    // 12345. A negative power drops what lies below the scale: 1.26 at scale 1 gives 12, which
    // FormatGrouped relies on.
    const long power = digits.Exponent - static_cast<long>(digits.Text.size()) + 1 + scale;
    if (power >= 0) {
        return DigitsValue(digits.Text) * PowerOf(10, power);
    }
    mpz_class quotient;
    mpz_class divisor = PowerOf(10, -power);
    mpz_fdiv_q(quotient.get_mpz_t(), DigitsValue(digits.Text).get_mpz_t(), divisor.get_mpz_t());
    return quotient;
}

std::string WithPoint(mpz_class scaled, int decimals) {
    std::string text = scaled.get_str();
    // Leaves at least one digit before the point: 5 with two decimals becomes 005 and then 0.05.
    if (static_cast<int>(text.size()) <= decimals) {
        text.insert(0, decimals + 1 - text.size(), '0');
    }
    if (decimals > 0) {
        text.insert(text.size() - decimals, ".");
    }
    return text;
}

} // namespace

// Takes a finite magnitude above zero; the formats answer the other values before calling it. Text
// starts with a nonzero digit whose place is 10^Exponent, and a whole number keeps its trailing
// zeros.
Digits ExactDigits(double magnitude) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const mpz_class significand(std::ldexp(fraction, 53));
    const long exponent = binaryExponent - 53;
    std::string integerPart;
    std::string fractionPart;
    if (exponent >= 0) {
        integerPart = mpz_class(significand << exponent).get_str();
    } else {
        // 2^-n is 5^n / 10^n, so the significand times 5^n holds all the digits, the last n of
        // them after the point.
        std::string all = mpz_class(significand * PowerOf(5, -exponent)).get_str();
        const std::size_t places = -exponent;
        if (all.size() <= places) {
            all.insert(0, places + 1 - all.size(), '0');
        }
        integerPart = all.substr(0, all.size() - places);
        fractionPart = all.substr(all.size() - places);
    }
    fractionPart.erase(fractionPart.find_last_not_of('0') + 1);
    const std::string all = integerPart + fractionPart;
    const std::size_t leadingZeros = all.find_first_not_of('0');
    Digits digits;
    digits.Text = all.substr(leadingZeros);
    // 0.03125 is joined as 003125, with two leading zeros: 1 - 1 - 2 gives exponent -2.
    digits.Exponent = static_cast<long>(integerPart.size()) - 1 - static_cast<long>(leadingZeros);
    return digits;
}

Digits RoundEven(Digits digits, int k) {
    const long length = static_cast<long>(digits.Text.size());
    if (length <= k) {
        return digits;
    }
    const mpz_class dropped = DigitsValue(digits.Text.substr(k));
    // Half a unit of the last digit kept, as an integer as long as the dropped part. With k = 1,
    // 25 is a tie and stays 2, while 35 becomes 4.
    const mpz_class half = 5 * PowerOf(10, length - k - 1);
    const bool lastOdd = (digits.Text[k - 1] - '0') % 2 == 1;
    if (dropped > half || (dropped == half && lastOdd)) {
        return IncrementPrefix(digits, k);
    }
    digits.Text.resize(k);
    return digits;
}

bool UpwardByFourRule(const Digits &digits, long n) {
    const long length = static_cast<long>(digits.Text.size());
    if (n < 0 || n >= length || digits.Text[n] != '4' || !(length - 3 > n)) {
        return false;
    }
    // The last digit is ignored: after the 4 come one or more nines, then an 8 or 9, then
    // anything. At n = 3, 1234981 goes up to 124 but 1234971 stays 123.
    const std::string nines = digits.Text.substr(n + 1, length - 3 - n);
    const char secondToLast = digits.Text[length - 2];
    return nines == std::string(nines.size(), '9') && (secondToLast == '8' || secondToLast == '9');
}

// Digit n alone decides, apart from the four rule. A negative n means even the first digit lies
// below the deciding place, so the result is empty, which callers read as zero.
Digits RoundUpward(Digits digits, long n) {
    if (n < 0) {
        return Digits{};
    }
    if (static_cast<long>(digits.Text.size()) <= n) {
        return digits;
    }
    if (digits.Text[n] >= '5' || UpwardByFourRule(digits, n)) {
        return IncrementPrefix(digits, n);
    }
    digits.Text.resize(n);
    return digits;
}

std::string FormatGeneral(double value) {
    if (std::isnan(value)) {
        return "Nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    if (value == 0) {
        return "0";
    }
    // 0.3 expands to 0.29999999999999998..., becomes 29999999999999999 at 17 digits and then 3 at
    // 15.
    const Digits digits = RoundUpward(RoundEven(ExactDigits(std::fabs(value)), 17), 15);
    const bool negative = value < 0;
    // Tested after rounding, since a carry can move the exponent: 999999999999999.875 rounds to 1
    // with exponent 15 and is written 1E15.
    if (digits.Exponent < -5 || digits.Exponent > 14) {
        return ExponentText(digits, negative);
    }
    const long decimals =
        std::max<long>(static_cast<long>(digits.Text.size()) - 1 - digits.Exponent, 0);
    std::string text = WithPoint(ScaledValue(digits, decimals), static_cast<int>(decimals));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return SignedText(negative, text);
}

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "Nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    const Digits even = value == 0 ? Digits{} : RoundEven(ExactDigits(std::fabs(value)), 21);
    // The digits kept are those before the point plus the decimals: 1234.125 at two decimals keeps
    // 3 + 1 + 2 = 6, and the 5 after them makes it 1234.13.
    const Digits digits =
        even.Text.empty() ? even : RoundUpward(even, even.Exponent + 1 + decimals);
    const mpz_class scaled = digits.Text.empty() ? mpz_class(0) : ScaledValue(digits, decimals);
    // The sign depends on what is left after rounding: -0.001 at two decimals is 0.00.
    const std::string text =
        SignedText(std::signbit(value) && scaled != 0, WithPoint(scaled, decimals));
    if (text.size() <= 255) {
        return text;
    }
    // A text over 255 characters, sign and point included, falls back to two digits and a
    // four-digit exponent: 1e300 gives 1.0E+0300.
    const Digits two = RoundUpward(even, 2);
    const std::string exponent = std::to_string(two.Exponent);
    const std::string shortForm = std::string(1, two.Text[0]) + "." +
                                  (two.Text.size() > 1 ? two.Text[1] : '0') + "E+" +
                                  std::string(4 - exponent.size(), '0') + exponent;
    return SignedText(value < 0, shortForm);
}

std::string FormatGrouped(double value) {
    if (std::isnan(value)) {
        return "0";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    if (value == 0) {
        return "0";
    }
    const Digits even = RoundEven(ExactDigits(std::fabs(value)), 21);
    // The tenths digit alone rounds the whole number: 1234567.5 has tenths 12345675 and gives
    // 1234568, while 0.49 has tenths 4 and gives 0.
    const mpz_class tenths = ScaledValue(RoundUpward(even, 17), 1);
    const mpz_class whole = tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
    if (whole >= PowerOf(10, 17)) {
        return ExponentText(RoundUpward(even, 15), value < 0);
    }
    std::string text;
    mpz_class rest = whole;
    do {
        const std::string group = mpz_class(rest % 1000).get_str();
        rest /= 1000;
        // Groups come off from the right, and all but the leading one need their zeros: 1005 is
        // 1,005.
        const std::string padded = rest == 0 ? group : std::string(3 - group.size(), '0') + group;
        text = text.empty() ? padded : padded + "," + text;
    } while (rest != 0);
    return SignedText(value < 0, text);
}

mpq_class ExactValue(Extended value) {
    // Expects a finite value. The 64-bit significand counts units of 2^(exponent - 16383 - 63):
    // for 1.0 it is 2^63 at power -63.
    const ExtendedParts parts = PartsOf(value);
    // A subnormal value has the scale of the lowest normal exponent.
    const long power = std::max<long>(parts.BiasedExponent, 1) - 16383 - 63;
    mpq_class result(mpz_class(static_cast<unsigned long>(parts.Significand)));
    if (power >= 0) {
        mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), power);
    } else {
        mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), -power);
    }
    return parts.Negative ? mpq_class(-result) : result;
}

// Rounds a value that is not negative, half to even, to the given number of bits, with no bit
// below 2^lowestBit.
mpq_class RoundToBits(const mpq_class &exact, long bits, long lowestBit) {
    if (exact == 0) {
        return exact;
    }
    // top: the place of the leading bit, floor(log2(exact)).
    const mpz_class &num = exact.get_num();
    const mpz_class &den = exact.get_den();
    // The difference of the bit lengths is the place sought or one above it: 5/7 gives 0, but 5/7
    // is below 1, so top becomes -1.
    long top = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
               static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
    mpq_class power(1);
    top >= 0 ? mpq_mul_2exp(power.get_mpq_t(), power.get_mpq_t(), top)
             : mpq_div_2exp(power.get_mpq_t(), power.get_mpq_t(), -top);
    if (exact < power) {
        --top;
    }
    // Near zero lowestBit wins and fewer bits are kept, as in subnormal numbers.
    const long unit = std::max(top - bits + 1, lowestBit);
    mpq_class scaled = exact;
    unit >= 0 ? mpq_div_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), unit)
              : mpq_mul_2exp(scaled.get_mpq_t(), scaled.get_mpq_t(), -unit);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpq_class rest = scaled - mpq_class(whole);
    if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(whole.get_mpz_t()))) {
        // A carry to one bit more needs no adjusting, as the result is then a power of two.
        ++whole;
    }
    mpq_class result(whole);
    unit >= 0 ? mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), unit)
              : mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), -unit);
    return result;
}

namespace {

mpq_class PowerOfTwo(long exponent) {
    mpq_class power(1);
    mpq_mul_2exp(power.get_mpq_t(), power.get_mpq_t(), exponent);
    return power;
}

} // namespace

bool IsNearestExtended(const mpq_class &exact, Extended value) {
    const mpq_class nearest = RoundToBits(exact, 64, -16445);
    // Overflow is judged after rounding, so a value just below 2^16384 can still call for
    // infinity.
    if (nearest >= PowerOfTwo(16384)) {
        return value == std::numeric_limits<Extended>::infinity();
    }
    if (IsNaN(value) || value == std::numeric_limits<Extended>::infinity()) {
        return false;
    }
    return ExactValue(value) == nearest;
}

// Rounding twice can differ from rounding once: 1 + 2^-53 + 2^-65 first becomes 1 + 2^-53, then a
// tie that goes to 1, where a direct rounding gives 1 + 2^-52.
double NarrowedThroughExtended(const mpq_class &exact) {
    const mpq_class extended = RoundToBits(exact, 64, -16445);
    if (extended >= PowerOfTwo(16384)) {
        return std::numeric_limits<double>::infinity();
    }
    const mpq_class narrowed = RoundToBits(extended, 53, -1074);
    if (narrowed >= PowerOfTwo(1024)) {
        return std::numeric_limits<double>::infinity();
    }
    // Exactly a double, so the conversion has nothing to round.
    return narrowed.get_d();
}

} // namespace reference
