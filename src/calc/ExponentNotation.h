#pragma once

#include "calc/DigitString.h"

#include <string>

// D[0] "." the other digits without trailing zeros, "E", then the exponent
// with "-" only when negative; "-" in front for a negative value.
std::string WriteExponentNotation(const DigitString &digits, bool negative);

// The texts of the infinities: +Inf and -Inf, the sign always written.
inline std::string WriteInfinity(bool negative) {
    return negative ? "-Inf" : "+Inf";
}
