/*
 * Writes a double as text with a set number of decimals. Finite nonzero values are rounded twice,
 * first to 21 digits and then at the last decimal place, and the text is built place by place from
 * what remains. A text that grows too long is dropped for the exponent form.
 */
#include "calc/DigitString.h"
#include "calc/ExponentNotation.h"
#include "calc/NumberText.h"

#include <cmath>
#include <cstddef>

namespace {

// Longer fixed texts do not fit the 255-character text the format works in;
// they fall back to two significant digits and a four-digit exponent.
constexpr std::size_t MaxFixedLength = 255;

std::string WriteShortExponentForm(DigitString digits, bool negative) {
    RoundUpward(digits, 2);
    std::string text;
    if (negative) {
        text += '-';
    }
    text += digits.At(0);
    text += '.';
    text += digits.Length > 1 ? digits.At(1) : '0';
    text += digits.Exponent < 0 ? "E-" : "E+";
    std::string exponent = std::to_string(digits.Exponent < 0 ? -digits.Exponent : digits.Exponent);
    // Pads the exponent to four digits, so 300 becomes "E+0300".
    text.append(exponent.size() < 4 ? 4 - exponent.size() : 0, '0');
    text += exponent;
    return text;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "Nan";
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        return WriteInfinity(negative);
    }
    DigitString digits;
    if (value != 0) {
        digits = ExactDigits(std::fabs(value));
        RoundEven(digits, 21);
    }
    // Kept from before the second rounding, because the exponent form does its own rounding to two
    // digits.
    const DigitString evenDigits = digits;
    if (!digits.Empty()) {
        // Exponent + 1 digits stand before the point: 123.456 with 2 decimals keeps 2 + 1 + 2 = 5
        // digits.
        RoundUpward(digits, digits.Exponent + 1 + decimals);
    }

    std::string text;
    bool allZero = true;
    auto put = [&](char digit) {
        allZero = allZero && digit == '0';
        text += digit;
    };
    // Place p holds D[Exponent - p]; places not in the string are zeros.
    auto digitAt = [&](int place) {
        const int index = digits.Exponent - place;
        return !digits.Empty() && index >= 0 && index < digits.Length ? digits.At(index) : '0';
    };
    // Starts at the units place or higher, so a value below 1 still gets its leading zero.
    for (int place = digits.Empty() ? 0 : std::max(digits.Exponent, 0); place >= 0; --place) {
        put(digitAt(place));
    }
    text += '.';
    for (int place = -1; place >= -decimals; --place) {
        put(digitAt(place));
    }
    // Negative zero, or a negative value whose written digits are all zeros, gets no sign.
    if (negative && !allZero) {
        text.insert(text.begin(), '-');
    }
    if (text.size() > MaxFixedLength) {
        return WriteShortExponentForm(evenDigits, negative);
    }
    return text;
}
