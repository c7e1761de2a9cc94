#pragma once

#include "numbers/DecimalToExtended.h"
#include "numbers/NumberText.h"

#include <cstdint>
#include <string_view>

namespace plain_decimal_detail {

// 19 digits always fit 64 bits, and their value is the exact significand the
// whole rule reads (it keeps 28).
constexpr int MaxDigits = 19;

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace plain_decimal_detail

// ReadNumberText for the texts a table mostly holds: blanks, a sign, then at
// most 19 digits with or without a point, and blanks. Not for any other
// text, numbers in exponent form and longer ones included: false, and value
// untouched. Inline, and without an optional, so that the value stays in a
// register on its way to the caller.
inline bool ReadPlainDecimal(std::string_view text, Extended &value) {
    using namespace plain_decimal_detail;
    const char *p = text.data();
    const char *end = p + text.size();
    while (p != end && IsBlank(*p)) {
        ++p;
    }
    while (end != p && IsBlank(end[-1])) {
        --end;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (end - p > MaxDigits + 1) {
        return false;
    }
    std::uint64_t significand = 0;
    const char *integerStart = p;
    for (; p != end && IsDigit(*p); ++p) {
        significand = significand * 10 + static_cast<unsigned>(*p - '0');
    }
    int digits = static_cast<int>(p - integerStart);
    int fractionDigits = 0;
    if (p != end && *p == '.') {
        const char *fractionStart = ++p;
        for (; p != end && IsDigit(*p); ++p) {
            significand = significand * 10 + static_cast<unsigned>(*p - '0');
        }
        fractionDigits = static_cast<int>(p - fractionStart);
        digits += fractionDigits;
    }
    if (p != end || digits == 0 || digits > MaxDigits) {
        return false;
    }
    const Extended magnitude = SmallDecimalToExtended(significand, -fractionDigits);
    value = negative ? -magnitude : magnitude;
    return true;
}
