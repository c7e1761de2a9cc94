#pragma once

#include "calc/DigitString.h"

// The significant digits the writing rules start from: ExactDigits(magnitude)
// rounded by RoundEven to k <= 21 digits. Taken from 128-bit integer
// arithmetic where that suffices, otherwise from the exact expansion.
RoundedDigits EvenDigits(double magnitude, int k);

// The same, always through the exact expansion.
RoundedDigits ExactEvenDigits(double magnitude, int k);
