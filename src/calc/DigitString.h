#pragma once

#include <array>

// The significant digits of a positive value, D[0] being the leading one, and
// the decimal exponent of D[0]: value = D[0].D[1]D[2]... x 10^Exponent.
// A double's exact expansion has at most 767 significant digits; the storage
// is fixed so that formatting a cell allocates nothing for its digits.
struct DigitString {
    std::array<char, 800> Digits{};
    int Length = 0;
    int Exponent = 0;

    char At(int index) const { return Digits[index]; }
    bool Empty() const { return Length == 0; }
};

// The exact decimal expansion of a finite positive double: every significant
// digit, the zeros of the integer part down to the units included.
DigitString ExactDigits(double magnitude);

// Rounds to k significant digits, exactly-half going to an even last digit.
// A string of at most k digits stays as it is.
void RoundEven(DigitString &digits, int k);

// Keeps D[0..n-1] and rounds up on D[n] >= 5, and also on a 4 that is
// followed by 9s up to a second-to-last digit of 8 or 9. n = 0 leaves either
// the single digit 1 one place higher or no digits at all; n < 0 leaves no
// digits. A string of at most n digits stays as it is.
void RoundUpward(DigitString &digits, int n);
