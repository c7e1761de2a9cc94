/*
 * Reads two-byte units in the given byte order, joins surrogate pairs into one code point and
 * appends each code point as one to four UTF-8 bytes. Utf16ToUtf8 settles pairs and lone
 * surrogates first, so AppendUtf8 never receives a surrogate. A leading byte order mark is
 * converted like any other unit, not dropped.
 */
#include "files/Utf16Text.h"

namespace {

// Expects cp to be at most 0x10FFFF. U+3042, for example, takes the three-byte branch and gives E3
// 81 82.
void AppendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

} // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const size_t unitCount = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
        // Without the unsigned casts a byte from 0x80 up could be sign-extended and spoil the
        // other half of the unit.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    // Three UTF-8 bytes per code unit is the most any unit needs (a pair of
    // units gives four bytes), so one allocation suffices.
    out.reserve(unitCount * 3);
    for (size_t i = 0; i < unitCount; ++i) {
        const char32_t unit = unitAt(i);
        if (IsHighSurrogate(unit) && i + 1 < unitCount && IsLowSurrogate(unitAt(i + 1))) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Only this one unit is consumed, so whatever follows is still read on its own.
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}
