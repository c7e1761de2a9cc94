#include "numbers/DigitString.h"
#include "numbers/BinaryDouble.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

int ParseExponent(const char *first, const char *last) {
    bool negative = *first == '-';
    int value = 0;
    std::from_chars(first + 1, last, value);
    return negative ? -value : value;
}

} // namespace

DigitString ExactDigits(double magnitude) {
    const auto [significand, exponent2, biased] = SplitDouble(magnitude);
    // m * 2^e with m odd ends at the decimal place 10^e when e < 0 (m * 5^-e
    // is odd, so its last digit is not 0); integers keep their units digit.
    const int lowestPlace = std::min(exponent2 + std::countr_zero(significand), 0);
    const int leadingBit = static_cast<int>(std::bit_width(significand)) - 1 + exponent2;
    // An upper bound of the leading digit's place; asking for one digit too many
    // only appends an exact 0, so to_chars never rounds here.
    const int placeBound = static_cast<int>(std::floor((leadingBit + 1) * 0.30102999566398120)) + 1;
    const int precision = placeBound - lowestPlace;

    char text[840];
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision);
    const char *marker = static_cast<const char *>(std::memchr(text, 'e', result.ptr - text));

    DigitString digits;
    digits.Exponent = ParseExponent(marker + 1, result.ptr);
    digits.Length = digits.Exponent - lowestPlace + 1;
    digits.Digits[0] = text[0];
    if (digits.Length > 1) {
        std::memcpy(digits.Digits.data() + 1, text + 2, digits.Length - 1);
    }
    return digits;
}
