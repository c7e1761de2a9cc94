/*
 * Turns text into an extended-precision number. A quick reader takes short plain decimals, and
 * whatever it declines goes to the full rule, which also knows exponents, long digit strings, inf
 * and nan. The full rule gathers the digits into one integer and a power of ten and converts to
 * binary once, at the end. Failure travels as nullopt until the two parsers at the bottom turn it
 * into an exception or a default.
 */
#include "numbers/DecimalToExtended.h"
#include "numbers/NumberText.h"
#include "numbers/PlainDecimal.h"
#include "numbers/ReadNumberText.h"
#include "numbers/TextCleaning.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::size_t MaxTextLength = 255;
constexpr int ExactSignificantDigits = 28;
// Exponents beyond this are infinite or zero for every significand, so the
// reader stops growing them; no text can overflow the counter.
constexpr std::int64_t ExponentClamp = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// lowerWord must already be in lower case, since only text is folded. The fold covers A to Z and
// does not depend on the locale.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

// The significant digits of a decimal body: the first 28 exactly, the rest
// folded into one even rounding of the 28-digit integer.
class SignificandReader {
  public:
    void Add(char digit, bool inFraction) {
        const int value = digit - '0';
        // Leading zeros take no place among the 28 digits, but those behind the point still lower
        // the scale: 0.0012 ends as significand 12 with scale -4.
        if (count_ == 0 && value == 0) {
            scale_ -= inFraction ? 1 : 0;
            return;
        }
        if (count_ < ExactSignificantDigits) {
            significand_ = significand_ * 10 + value;
            scale_ -= inFraction ? 1 : 0;
        } else if (count_ == ExactSignificantDigits) {
            decisive_ = value;
            // A dropped digit before the point still stands for a power of ten, so it raises the
            // scale; one behind the point matters for the rounding alone.
            scale_ += inFraction ? 0 : 1;
        } else {
            laterNonZero_ = laterNonZero_ || value != 0;
            scale_ += inFraction ? 0 : 1;
        }
        ++count_;
    }

    // Rounds half to even: a 5 followed by nothing but zeros goes up just when the kept integer is
    // odd. Rounding up reaches 10^28 at most, which fits 128 bits.
    unsigned __int128 Significand() const {
        const bool up =
            decisive_ > 5 || (decisive_ == 5 && (laterNonZero_ || (significand_ & 1) != 0));
        return significand_ + (up ? 1 : 0);
    }
    // The power of ten the significand is to be multiplied with.
    std::int64_t Scale() const { return scale_; }

  private:
    unsigned __int128 significand_ = 0;
    int count_ = 0;
    int decisive_ = 0;
    bool laterNonZero_ = false;
    std::int64_t scale_ = 0;
};

std::optional<Extended> ReadDecimalBody(std::string_view body) {
    SignificandReader reader;
    std::size_t pos = 0;
    for (; pos < body.size() && IsDigit(body[pos]); ++pos) {
        reader.Add(body[pos], false);
    }
    if (pos < body.size() && body[pos] == '.') {
        for (++pos; pos < body.size() && IsDigit(body[pos]); ++pos) {
            reader.Add(body[pos], true);
        }
    }
    std::int64_t exponent = 0;
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        // An e that ends the body is refused here, which also keeps the reads of body[pos] below
        // within the text.
        if (++pos == body.size()) {
            return std::nullopt;
        }
        const bool negative = body[pos] == '-';
        if (body[pos] == '+' || body[pos] == '-') {
            ++pos;
        }
        for (; pos < body.size() && IsDigit(body[pos]); ++pos) {
            exponent = std::min(exponent * 10 + (body[pos] - '0'), ExponentClamp);
        }
        exponent = negative ? -exponent : exponent;
    }
    if (pos != body.size()) {
        return std::nullopt;
    }
    // For 1.5e3 the reader holds 15 with scale -1, so the conversion gets 15 and 2, that is 1500.
    return DecimalToExtended(reader.Significand(), reader.Scale() + exponent);
}

} // namespace

std::optional<Extended> ReadNumberText(std::string_view text) {
    if (text.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = TrimmedView(text);
    // Blanks around the number do not count towards the limit, but a sign does.
    if (rest.size() > MaxTextLength) {
        return std::nullopt;
    }
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    const char first = rest[0];
    if (!IsDigit(first) && first != '.' && first != 'e' && first != 'E') {
        if (EqualsIgnoringAsciiCase(rest, "inf")) {
            const auto infinity = std::numeric_limits<Extended>::infinity();
            return negative ? -infinity : infinity;
        }
        // A sign before nan is accepted and has no effect.
        if (EqualsIgnoringAsciiCase(rest, "nan")) {
            return std::numeric_limits<Extended>::quiet_NaN();
        }
        return std::nullopt;
    }
    const std::optional<Extended> magnitude = ReadDecimalBody(rest);
    if (!magnitude) {
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

Extended ParseNumber(std::string_view text) {
    Extended value;
    // A refusal here does not make the text invalid; it leaves the decision to the full rule.
    if (ReadPlainDecimal(text, value)) {
        return value;
    }
    if (const std::optional<Extended> exact = ReadNumberText(text)) {
        return *exact;
    }
    throw ConversionError("\"" + std::string(text) + "\" is an invalid float");
}

// The default replaces only text that the rule refuses; inf and nan are returned as read.
Extended ParseNumberOr(std::string_view text, Extended defaultValue) {
    Extended value;
    if (ReadPlainDecimal(text, value)) {
        return value;
    }
    return ReadNumberText(text).value_or(defaultValue);
}
