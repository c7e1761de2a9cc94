#include "numbers/EvenDigits.h"
#include "numbers/ExponentNotation.h"
#include "numbers/NumberText.h"
#include "numbers/NumberTextBuffer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Whole numbers below 10^15 keep every digit: neither rounding reaches them
// and plain notation writes them as they are.
constexpr double FifteenDigitLimit = 1e15;

std::optional<std::string_view> WriteWholeNumber(double value, NumberTextBuffer &buffer) {
    if (!(std::fabs(value) < FifteenDigitLimit) || value != std::trunc(value)) {
        return std::nullopt;
    }
    char *const text = buffer.data();
    const auto result = std::to_chars(text, text + buffer.size(), static_cast<std::int64_t>(value));
    return std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

// Plain decimal notation of D x 10^E for -5 <= E <= 14, without trailing
// fraction zeros and without a point when no fraction remains.
std::string_view WritePlainNotation(const RoundedDigits &digits, bool negative,
                                    NumberTextBuffer &buffer) {
    // At most a sign, 15 integer digits, a point, 4 zeros and 17 digits.
    char *const text = buffer.data();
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
        return {text, static_cast<std::size_t>(out - text)};
    }
    *out++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros) {
        *out++ = '0';
    }
    for (int i = fractionStart; i <= last; ++i) {
        *out++ = digits.At(i);
    }
    return {text, static_cast<std::size_t>(out - text)};
}

} // namespace

std::string FormatGeneral(double value) {
    NumberTextBuffer buffer;
    return std::string(FormatGeneralInto(value, buffer));
}

std::string_view FormatGeneralInto(double value, NumberTextBuffer &buffer) {
    if (std::optional<std::string> special = SpecialValueText(value, "Nan"))
        return CopyInto(*special, buffer);
    if (std::optional<std::string_view> whole = WriteWholeNumber(value, buffer))
        return *whole;
    const bool negative = std::signbit(value);
    RoundedDigits digits = EvenDigits(std::fabs(value), 17);
    RoundUpward(digits, 15);
    if (digits.Exponent >= -5 && digits.Exponent <= 14) {
        return WritePlainNotation(digits, negative, buffer);
    }
    return CopyInto(WriteExponentNotation(digits, negative), buffer);
}
