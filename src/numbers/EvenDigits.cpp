/*
 * Fallback of EvenDigits that rounds the full exact expansion half to even.
 */
#include "numbers/EvenDigits.h"

#include <algorithm>

RoundedDigits ExactEvenDigits(double magnitude, int k) {
    DigitString exact = ExactDigits(magnitude);
    RoundEven(exact, k);
    RoundedDigits digits;
    digits.Length = exact.Length;
    digits.Exponent = exact.Exponent;
    // Needs k <= 24, the capacity of RoundedDigits.
    std::copy_n(exact.Digits.begin(), exact.Length, digits.Digits.begin());
    return digits;
}
