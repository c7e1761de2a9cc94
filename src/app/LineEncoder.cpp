/*
 * Builds the bytes of a text file in memory from UTF-8 lines. For UTF-8 the line bytes are copied
 * as they are; for UTF-16 each line is decoded one code point at a time and written as one or two
 * code units in the chosen byte order.
 */
#include "app/LineEncoder.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the character at text[pos], advancing pos past it. Overlong forms,
// code points beyond U+10FFFF and cut sequences give U+FFFD for one byte.
char32_t NextCodePoint(std::string_view text, std::size_t &pos) {
    // Needs pos < text.size(). Each path advances pos by at least one, which is what ends the loop
    // in AppendUtf16.
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // of the line never reads past it.
    if (text.size() - pos < static_cast<std::size_t>(length)) {
        ++pos;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 that needs two bytes, so it is refused. Advancing by one
    // byte leaves 80 to be read as a lead, which gives a second U+FFFD.
    if (codePoint < smallest || codePoint > 0x10FFFF) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += length;
    return codePoint;
}

// Splits the unit by shifting, so the result does not depend on the byte order of the machine.
void AppendUnit(std::string &out, std::uint16_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

void AppendUtf16(std::string &out, std::string_view text, bool bigEndian) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = NextCodePoint(text, pos);
        if (codePoint >= 0x10000) {
            // Code points past 16 bits become a surrogate pair: U+1F600 has offset 0xF600, whose
            // upper ten bits give D83D and lower ten DE00.
            const char32_t offset = codePoint - 0x10000;
            AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)), bigEndian);
            AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)), bigEndian);
        } else {
            AppendUnit(out, static_cast<std::uint16_t>(codePoint), bigEndian);
        }
    }
}

} // namespace

std::string EncodeLines(TextEncoding encoding, const LineList &lines) {
    std::string out;
    switch (encoding) {
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf8Bom:
        out = "\xEF\xBB\xBF";
        break;
    case TextEncoding::Utf16LE:
        out = "\xFF\xFE";
        break;
    case TextEncoding::Utf16BE:
        out = "\xFE\xFF";
        break;
    }
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    for (const auto &line : lines) {
        if (utf16) {
            AppendUtf16(out, line, bigEndian);
            // The line end must be a full two-byte unit here; a single byte would shift all the
            // text after it.
            AppendUnit(out, '\n', bigEndian);
        } else {
            out += line;
            out += '\n';
        }
    }
    return out;
}
