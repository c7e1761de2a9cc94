#pragma once

#include <array>
#include <cstddef>

// The significant digits of a positive value, D[0] being the leading one, and
// the decimal exponent of D[0]: value = D[0].D[1]D[2]... x 10^Exponent.
// The storage is fixed so that formatting a cell allocates nothing for its
// digits.
template <std::size_t Capacity> struct BasicDigitString {
    std::array<char, Capacity> Digits{};
    int Length = 0;
    int Exponent = 0;

    char At(int index) const { return Digits[index]; }
    bool Empty() const { return Length == 0; }
};

// A double's exact expansion has at most 767 significant digits.
using DigitString = BasicDigitString<800>;
// What the writing rules work with: a double rounded to at most 21 digits.
using RoundedDigits = BasicDigitString<24>;

// The exact decimal expansion of a finite positive double: every significant
// digit, the zeros of the integer part down to the units included.
DigitString ExactDigits(double magnitude);

namespace digit_string_detail {

// Keeps D[0..last] and adds one to D[last]. The zeros a carry leaves behind
// are not digits of the result; a carry out of D[0] gives the single digit 1.
template <std::size_t Capacity> void KeepAndAddOne(BasicDigitString<Capacity> &digits, int last) {
    int i = last;
    while (i >= 0 && digits.Digits[i] == '9') {
        --i;
    }
    if (i < 0) {
        digits.Digits[0] = '1';
        digits.Length = 1;
        ++digits.Exponent;
        return;
    }
    ++digits.Digits[i];
    digits.Length = i + 1;
}

} // namespace digit_string_detail

// Rounds to k significant digits, exactly-half going to an even last digit.
// A string of at most k digits stays as it is.
template <std::size_t Capacity> void RoundEven(BasicDigitString<Capacity> &digits, int k) {
    if (digits.Length <= k) {
        return;
    }
    const char first = digits.Digits[k];
    bool up = first > '5';
    if (first == '5') {
        bool restNonZero = false;
        for (int i = k + 1; i < digits.Length && !restNonZero; ++i) {
            restNonZero = digits.Digits[i] != '0';
        }
        up = restNonZero || (digits.Digits[k - 1] - '0') % 2 == 1;
    }
    if (up) {
        digit_string_detail::KeepAndAddOne(digits, k - 1);
    } else {
        digits.Length = k;
    }
}

// Keeps D[0..n-1] and rounds up on D[n] >= 5, and also on a 4 that is
// followed by 9s up to a second-to-last digit of 8 or 9. n = 0 leaves either
// the single digit 1 one place higher or no digits at all; n < 0 leaves no
// digits. A string of at most n digits stays as it is.
template <std::size_t Capacity> void RoundUpward(BasicDigitString<Capacity> &digits, int n) {
    if (n < 0) {
        digits.Length = 0;
        return;
    }
    const int length = digits.Length;
    if (length <= n) {
        return;
    }
    const char decisive = digits.Digits[n];
    bool up = decisive >= '5';
    if (decisive == '4' && length - 3 > n &&
        (digits.Digits[length - 2] == '8' || digits.Digits[length - 2] == '9')) {
        up = true;
        for (int i = n + 1; i <= length - 3 && up; ++i) {
            up = digits.Digits[i] == '9';
        }
    }
    if (up) {
        digit_string_detail::KeepAndAddOne(digits, n - 1);
    } else {
        digits.Length = n;
    }
}
