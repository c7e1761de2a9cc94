/*
 * Asks the integer path first and, when that returns false, rounds the exact expansion and copies
 * it into the same result type.
 */
#include "calc/EvenDigits.h"

#include "calc/IntegerEvenDigits.h"

#include <algorithm>

RoundedDigits EvenDigits(double magnitude, int k) {
    RoundedDigits digits;
    if (IntegerEvenDigits(magnitude, k, digits)) {
        return digits;
    }
    return ExactEvenDigits(magnitude, k);
}

RoundedDigits ExactEvenDigits(double magnitude, int k) {
    DigitString exact = ExactDigits(magnitude);
    RoundEven(exact, k);
    RoundedDigits digits;
    digits.Length = exact.Length;
    digits.Exponent = exact.Exponent;
    // RoundEven has already shortened the string to at most k digits, which bounds this copy.
    std::copy_n(exact.Digits.begin(), exact.Length, digits.Digits.begin());
    return digits;
}
