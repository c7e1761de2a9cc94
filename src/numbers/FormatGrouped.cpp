#include "numbers/EvenDigits.h"
#include "numbers/ExponentNotation.h"
#include "numbers/NumberText.h"

#include <cmath>
#include <string>

namespace {

// Whole numbers of 18 digits and more are written in exponent notation.
constexpr int MaxGroupedDigits = 17;

// The whole number of D x 10^E: the integer digits, plus one when the first
// digit after the point is 5 or more. Empty for zero.
std::string WholeNumberDigits(const RoundedDigits &digits) {
    std::string whole;
    for (int i = 0; i <= digits.Exponent; ++i) {
        whole += i < digits.Length ? digits.At(i) : '0';
    }
    const int firstFraction = digits.Exponent + 1;
    const bool roundUp =
        firstFraction >= 0 && firstFraction < digits.Length && digits.At(firstFraction) >= '5';
    if (!roundUp) {
        return whole;
    }
    int i = static_cast<int>(whole.size()) - 1;
    while (i >= 0 && whole[i] == '9') {
        whole[i--] = '0';
    }
    if (i < 0) {
        whole.insert(whole.begin(), '1');
    } else {
        ++whole[i];
    }
    return whole;
}

std::string GroupThousands(const std::string &whole) {
    std::string text;
    text.reserve(whole.size() + whole.size() / 3);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            text += ',';
        }
        text += whole[i];
    }
    return text;
}

} // namespace

std::string FormatGrouped(double value) {
    if (std::optional<std::string> special = SpecialValueText(value, "0"))
        return *special;
    const bool negative = std::signbit(value);
    RoundedDigits digits = EvenDigits(std::fabs(value), 21);
    const RoundedDigits evenDigits = digits;
    RoundUpward(digits, 17);
    const std::string whole = WholeNumberDigits(digits);
    if (static_cast<int>(whole.size()) > MaxGroupedDigits) {
        RoundedDigits general = evenDigits;
        RoundUpward(general, 15);
        return WriteExponentNotation(general, negative);
    }
    std::string text = negative ? "-" : "";
    text += whole.empty() ? "0" : GroupThousands(whole);
    return text;
}
