#pragma once

#include "numbers/DigitString.h"

#include <cmath>
#include <optional>
#include <string>

// D[0] "." the other digits without trailing zeros, "E", then the exponent
// with "-" only when negative; "-" in front for a negative value.
std::string WriteExponentNotation(const RoundedDigits &digits, bool negative);

// The texts of the infinities: +Inf and -Inf, the sign always written.
inline std::string WriteInfinity(bool negative) {
    return negative ? "-Inf" : "+Inf";
}

// The text of a value that has no digits to round: NaN (whose text differs
// between the formats), the infinities and zero of either sign.
inline std::optional<std::string> SpecialValueText(double value, const char *nanText) {
    if (std::isnan(value))
        return nanText;
    if (std::isinf(value))
        return WriteInfinity(std::signbit(value));
    if (value == 0)
        return "0";
    return std::nullopt;
}
