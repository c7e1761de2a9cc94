#pragma once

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

// The exact rational value of a finite long double.
mpq_class ExactValue(long double value);
// Whether value is the extended value nearest to exact (>= 0), ties to even.
bool IsNearestExtended(const mpq_class &exact, long double value);

} // namespace reference
