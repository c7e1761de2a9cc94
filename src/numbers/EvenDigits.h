#pragma once

#include "numbers/DigitString.h"
#include "numbers/IntegerEvenDigits.h"

// The same as EvenDigits, always through the exact expansion.
RoundedDigits ExactEvenDigits(double magnitude, int k);

// The significant digits the writing rules start from: ExactDigits(magnitude)
// rounded by RoundEven to k <= 21 digits. Taken from 128-bit integer
// arithmetic where that suffices, otherwise from the exact expansion.
inline RoundedDigits EvenDigits(double magnitude, int k) {
    RoundedDigits digits;
    if (IntegerEvenDigits(magnitude, k, digits)) {
        return digits;
    }
    return ExactEvenDigits(magnitude, k);
}
