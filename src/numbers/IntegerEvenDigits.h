#pragma once

#include "numbers/DigitString.h"

// The numbers of digits IntegerEvenDigits rounds to: those of the writing
// rules, 17 and 21, and the ones between.
constexpr int MinEvenDigits = 17;
constexpr int MaxEvenDigits = 21;

// Sets digits to ExactDigits(magnitude) rounded by RoundEven to k digits,
// worked out with 128-bit integers, for magnitudes from 10^(k-33) up to below
// 10^k, where the table's figures are; false for the others.
bool IntegerEvenDigits(double magnitude, int k, RoundedDigits &digits);
