#pragma once

// What the tests and the fuzzer of the number fast paths share: how many
// cases a run compares, and what the exact digit path keeps of a fixed text.
#include <cstdint>
#include <cstdlib>

#include "numbers/EvenDigits.h"

// The normal run compares defaultCount cases; the environment variable sets
// another count (e.g. 50000000) for a long run by hand.
inline long CaseCount(const char *variable, long defaultCount) {
    const char *text = std::getenv(variable);
    return text != nullptr ? std::atol(text) : defaultCount;
}

// Each test of a fast path compares this many cases; HARUVEST_FAST_PATH_CASES
// (e.g. 50000000) sets another count for a long run by hand.
inline long FastPathCaseCount() {
    return CaseCount("HARUVEST_FAST_PATH_CASES", 1000000);
}

// What the fixed format keeps by the digit path, times 10^decimals.
inline std::uint64_t KeptByDigits(double magnitude, int decimals) {
    if (magnitude == 0) {
        return 0;
    }
    RoundedDigits digits = ExactEvenDigits(magnitude, 21);
    RoundUpward(digits, digits.Exponent + 1 + decimals);
    std::uint64_t kept = 0;
    for (int i = 0; i < digits.Length; ++i) {
        kept = kept * 10 + static_cast<std::uint64_t>(digits.At(i) - '0');
    }
    for (int place = digits.Exponent - digits.Length + 1; place > -decimals; --place) {
        kept *= 10;
    }
    return kept;
}
