/*
 * Converts between UTF-16 bytes in either byte order and UTF-8 text, leaving the UTF-8 side to the
 * functions of Utf8.h. Both directions walk their input once and put U+FFFD where it cannot be
 * read, so neither stops at malformed text. On the way out, every unit passes through
 * AppendUtf16Unit, which alone decides the order of the two bytes.
 */
#include "text/Utf16.h"

#include "text/Utf8.h"

namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const size_t unitCount = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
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
        // The bound is tested before unitAt reads the next unit. D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = U+1F600, and the extra step of i keeps the low half from being read
        // again as a lone one.
        if (IsHighSurrogate(unit) && i + 1 < unitCount && IsLowSurrogate(unitAt(i + 1))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

void AppendUtf16Unit(std::string &out, char16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void AppendUtf16(std::string &out, std::string_view text, bool bigEndian) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0)
            length = Utf8SurrogateLength(text, pos);
        const char32_t codePoint =
            length == 0 ? ReplacementCharacter : Utf8CodePoint(text, pos, length);
        // A byte that starts nothing is passed over alone, so the loop always advances and the
        // next byte gets its own try.
        pos += length == 0 ? 1 : length;
        if (codePoint >= 0x10000) {
            // The offset has 20 bits, ten for each unit.
            const char32_t offset = codePoint - 0x10000;
            AppendUtf16Unit(out, static_cast<char16_t>(0xD800 + (offset >> 10)), bigEndian);
            AppendUtf16Unit(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)), bigEndian);
        } else {
            AppendUtf16Unit(out, static_cast<char16_t>(codePoint), bigEndian);
        }
    }
}
