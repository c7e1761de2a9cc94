/*
 * Interprets the text of a settings value: one function strips enclosing quotes, the other parses
 * an integer by consuming blanks, sign and base prefix from the front of a view and then
 * accumulating digits.
 */
#include "app/IniText.h"

#include <limits>

namespace {

constexpr std::size_t MaxIntegerTextLength = 255;

// The cast keeps bytes from 0x80 up from turning negative where char is signed and so passing as
// blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// A character that is no digit gives the largest int, so the single test digit >= base in
// ParseIniInteger rejects it together with digits too high for the base.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::numeric_limits<int>::max();
}

// Removes a base prefix from the front of text and gives the base it names.
int TakeBasePrefix(std::string_view &text) {
    // Tested before the single-character prefixes, since a leading '0' alone means decimal: "010"
    // is 10, not 8.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        return 16;
    }
    if (text.empty()) {
        return 10;
    }
    switch (text.front()) {
    case '$':
    case 'x':
    case 'X':
        text.remove_prefix(1);
        return 16;
    case '%':
        text.remove_prefix(1);
        return 2;
    case '&':
        text.remove_prefix(1);
        return 8;
    default:
        return 10;
    }
}

} // namespace

std::string_view UnquoteValue(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    if (text.size() > MaxIntegerTextLength) {
        return std::nullopt;
    }
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int base = TakeBasePrefix(text);
    // Checked after the prefix is taken, so "-" or "$" alone gives nothing rather than 0.
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach one past the largest positive value, for the
    // most negative one; beyond that the text is out of range.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base) {
            return std::nullopt;
        }
        // The magnitude is at most 2^31 before each step, so times 16 plus 15 cannot overflow 64
        // bits. "-$80000000" reaches the limit exactly and gives -2147483648; without the minus it
        // is rejected below.
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude == limit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
