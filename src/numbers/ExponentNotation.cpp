/*
 * Turns already rounded digits into exponent text: digits 1500 with Exponent 3 give 1.5E3.
 */
#include "numbers/ExponentNotation.h"

std::string WriteExponentNotation(const RoundedDigits &digits, bool negative) {
    int last = digits.Length - 1;
    // Stops at D[0], so a single remaining digit is written without a point.
    while (last > 0 && digits.At(last) == '0') {
        --last;
    }
    std::string text;
    if (negative) {
        text += '-';
    }
    text += digits.At(0);
    if (last > 0) {
        text += '.';
        text.append(digits.Digits.data() + 1, last);
    }
    text += 'E';
    if (digits.Exponent < 0) {
        text += '-';
    }
    text += std::to_string(digits.Exponent < 0 ? -digits.Exponent : digits.Exponent);
    return text;
}
