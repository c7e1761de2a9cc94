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
    std::string text;
    if (negative) {
        text += '-';
    }
    const int exponent = digits.Exponent;
    int fractionStart = 0;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) {
            text += i < digits.Length ? digits.At(i) : '0';
        }
        fractionStart = exponent + 1;
    } else {
        text += '0';
    }
    if (fractionStart >= digits.Length) {
        return text;
    }
    text += '.';
    if (exponent < 0) {
        text.append(-exponent - 1, '0');
    }
    int last = digits.Length - 1;
    while (last >= fractionStart && digits.At(last) == '0') {
        --last;
    }
    if (last < fractionStart) {
        text.pop_back();
        return text;
    }
    text.append(digits.Digits.data() + fractionStart, last - fractionStart + 1);
    return text;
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
