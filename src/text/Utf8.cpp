/*
 * Measures, decodes and writes single UTF-8 sequences. A caller first measures at a position, with
 * Utf8SequenceLength or, for the surrogate form it refuses, Utf8SurrogateLength, and passes the
 * nonzero length on to Utf8CodePoint, which checks nothing itself. AppendUtf8 goes the other way,
 * from a code point to bytes. No state is kept between calls.
 */
#include "text/Utf8.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    // The range allowed for the second byte, narrowed for four leads: after E0 and F0 a lower byte
    // would make an overlong form, after ED a higher one a surrogate, and after F4 a higher one a
    // value above U+10FFFF. C0 and C1 could only start overlong forms, so they count as no lead at
    // all.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, since at(1) would otherwise read past the end of a cut-off
    // sequence.
    if (pos + length > bytes.size() || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return length;
}

std::size_t Utf8SurrogateLength(std::string_view bytes, std::size_t pos) {
    // The subtraction is unsigned, so pos must not lie beyond the end.
    if (bytes.size() - pos < 3)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    const bool surrogate = static_cast<unsigned char>(bytes[pos]) == 0xED && second >= 0xA0 &&
                           second <= 0xBF &&
                           IsContinuation(static_cast<unsigned char>(bytes[pos + 2]));
    return surrogate ? 3 : 0;
}

char32_t Utf8CodePoint(std::string_view bytes, std::size_t pos, std::size_t length) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (length == 1)
        return lead;
    // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 80 A6 starts as 2, becomes 0x80 and ends as 0x2026.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        codePoint = codePoint << 6 | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
    return codePoint;
}

void AppendUtf8(std::string &out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
