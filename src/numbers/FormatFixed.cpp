#include "numbers/EvenDigits.h"
#include "numbers/ExponentNotation.h"
#include "numbers/FixedPlaces.h"
#include "numbers/NumberText.h"
#include "numbers/NumberTextBuffer.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Longer fixed texts do not fit the 255-character text the format works in;
// they fall back to two significant digits and a four-digit exponent.
constexpr std::size_t MaxFixedLength = 255;

// kept x 10^-Decimals in fixed notation; "-" in front of a non-zero value.
// The number of decimals is a constant, so that splitting off the fraction
// is a multiplication.
template <int Decimals>
std::string_view WriteKept(std::uint64_t kept, bool negative, NumberTextBuffer &buffer) {
    constexpr std::uint64_t unit = Decimals == 0 ? 1 : Decimals == 1 ? 10 : 100;
    char *const text = buffer.data();
    char *out = text;
    if (negative && kept != 0) {
        *out++ = '-';
    }
    out = std::to_chars(out, text + buffer.size(), kept / unit).ptr;
    *out++ = '.';
    std::uint64_t fraction = kept % unit;
    for (int i = Decimals; i > 0; --i) {
        out[i - 1] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out += Decimals;
    return {text, static_cast<std::size_t>(out - text)};
}

std::string_view WriteKept(std::uint64_t kept, int decimals, bool negative,
                           NumberTextBuffer &buffer) {
    static_assert(MaxFixedPlacesDecimals == 2);
    switch (decimals) {
    case 0:
        return WriteKept<0>(kept, negative, buffer);
    case 1:
        return WriteKept<1>(kept, negative, buffer);
    default:
        return WriteKept<2>(kept, negative, buffer);
    }
}

std::string WriteShortExponentForm(double value) {
    const bool negative = std::signbit(value);
    RoundedDigits digits = EvenDigits(std::fabs(value), 21);
    RoundUpward(digits, 2);
    std::string text;
    if (negative) {
        text += '-';
    }
    text += digits.At(0);
    text += '.';
    text += digits.Length > 1 ? digits.At(1) : '0';
    text += digits.Exponent < 0 ? "E-" : "E+";
    std::string exponent = std::to_string(digits.Exponent < 0 ? -digits.Exponent : digits.Exponent);
    text.append(exponent.size() < 4 ? 4 - exponent.size() : 0, '0');
    text += exponent;
    return text;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    NumberTextBuffer buffer;
    return std::string(FormatFixedInto(value, decimals, buffer));
}

std::string_view FormatFixedInto(double value, int decimals, NumberTextBuffer &buffer) {
    if (std::isnan(value)) {
        return CopyInto("Nan", buffer);
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        return CopyInto(WriteInfinity(negative), buffer);
    }
    if (std::uint64_t kept = 0; FixedPlaces(std::fabs(value), decimals, kept)) {
        return WriteKept(kept, decimals, negative, buffer);
    }
    RoundedDigits digits;
    if (value != 0) {
        digits = EvenDigits(std::fabs(value), 21);
    }
    if (!digits.Empty()) {
        RoundUpward(digits, digits.Exponent + 1 + decimals);
    }

    const int integerDigits = digits.Empty() ? 1 : std::max(digits.Exponent, 0) + 1;
    const int bodyLength = integerDigits + 1 + std::max(decimals, 0);
    if (bodyLength > static_cast<int>(MaxFixedLength)) {
        return CopyInto(WriteShortExponentForm(value), buffer);
    }
    // Place p holds D[Exponent - p]; places not in the string are zeros.
    auto digitAt = [&](int place) {
        const int index = digits.Exponent - place;
        return !digits.Empty() && index >= 0 && index < digits.Length ? digits.At(index) : '0';
    };
    // The sign goes in front only once the digits are known not to be all 0.
    char *const text = buffer.data();
    char *out = text + 1;
    bool allZero = true;
    auto put = [&](char digit) {
        allZero = allZero && digit == '0';
        *out++ = digit;
    };
    for (int place = integerDigits - 1; place >= 0; --place) {
        put(digitAt(place));
    }
    *out++ = '.';
    for (int place = -1; place >= -decimals; --place) {
        put(digitAt(place));
    }
    const bool withSign = negative && !allZero;
    if (withSign && bodyLength == static_cast<int>(MaxFixedLength)) {
        return CopyInto(WriteShortExponentForm(value), buffer);
    }
    text[0] = '-';
    const char *const first = withSign ? text : text + 1;
    return {first, static_cast<std::size_t>(out - first)};
}
