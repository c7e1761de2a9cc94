#include "calc/EvenDigits.h"
#include "calc/ExponentNotation.h"
#include "calc/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Whole numbers below 10^15 keep every digit: neither rounding reaches them
// and plain notation writes them as they are.
constexpr double FifteenDigitLimit = 1e15;

std::optional<std::string> WriteWholeNumber(double value) {
    if (!(std::fabs(value) < FifteenDigitLimit) || value != std::trunc(value)) {
        return std::nullopt;
    }
    char text[20];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value));
    return std::string(text, result.ptr);
}

// Plain decimal notation of D x 10^E for -5 <= E <= 14, without trailing
// fraction zeros and without a point when no fraction remains.
std::string WritePlainNotation(const RoundedDigits &digits, bool negative) {
    // A sign, 15 integer digits, a point, 4 zeros and 17 digits at most.
    char text[48];
    char *out = text;
    if (negative) {
        *out++ = '-';
    }
    const int exponent = digits.Exponent;
    int fractionStart = 0;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) {
            *out++ = i < digits.Length ? digits.At(i) : '0';
        }
        fractionStart = exponent + 1;
    } else {
        *out++ = '0';
    }
    int last = digits.Length - 1;
    while (last >= fractionStart && digits.At(last) == '0') {
        --last;
    }
    if (last < fractionStart) {
        return std::string(text, out);
    }
    *out++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros) {
        *out++ = '0';
    }
    for (int i = fractionStart; i <= last; ++i) {
        *out++ = digits.At(i);
    }
    return std::string(text, out);
}

} // namespace

std::string FormatGeneral(double value) {
    if (std::optional<std::string> special = SpecialValueText(value, "Nan"))
        return *special;
    if (std::optional<std::string> whole = WriteWholeNumber(value))
        return *whole;
    const bool negative = std::signbit(value);
    RoundedDigits digits = EvenDigits(std::fabs(value), 17);
    RoundUpward(digits, 15);
    if (digits.Exponent >= -5 && digits.Exponent <= 14) {
        return WritePlainNotation(digits, negative);
    }
    return WriteExponentNotation(digits, negative);
}
