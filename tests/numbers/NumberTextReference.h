#pragma once

#include "numbers/Extended.h"

#include <gmpxx.h>

#include <string>

// Slow, plainly exact counterparts of the number text rules, built on big
// integers and written independently of the production code, so that random
// comparisons can find what hand-picked cases miss.
namespace reference {

struct Digits {
    std::string Text;  // significant digits, empty for zero
    long Exponent = 0; // decimal place of the first digit
};

Digits ExactDigits(double magnitude);
Digits RoundEven(Digits digits, int k);
Digits RoundUpward(Digits digits, long n);
// Whether RoundUpward(digits, n) goes up only through the 4-then-9s rule.
bool UpwardByFourRule(const Digits &digits, long n);

std::string FormatGeneral(double value);
std::string FormatFixed(double value, int decimals);
std::string FormatGrouped(double value);

// The exact rational value of a finite extended value, from its fields.
mpq_class ExactValue(Extended value);
// exact (>= 0) rounded to nearest, ties to even, to `bits` significant bits
// and no bit below 2^lowestBit; no upper limit.
mpq_class RoundToBits(const mpq_class &exact, long bits, long lowestBit);
// Whether value is the extended value nearest to exact (>= 0), ties to even.
bool IsNearestExtended(const mpq_class &exact, Extended value);
// The double that exact (>= 0) becomes when it is first read as the nearest
// extended value and that is then narrowed: two roundings, as the
// calculation does them.
double NarrowedThroughExtended(const mpq_class &exact);

} // namespace reference
