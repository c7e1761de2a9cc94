#include "ui/Utf8Display.h"

namespace {

constexpr const char *ReplacementCharacter = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at pos, or 0. The ranges for the second
// byte exclude overlong forms, surrogates and code points above U+10FFFF.
size_t SequenceLength(const std::string &s, size_t pos) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char lead = at(0);
    if (lead >= 0x01 && lead <= 0x7F)
        return 1;
    size_t length = 0;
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
    if (pos + length > s.size())
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return length;
}

} // namespace

std::string DisplayableUtf8(const std::string &bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t length = SequenceLength(bytes, pos);
        if (length == 0) {
            shown += ReplacementCharacter;
            ++pos;
        } else {
            shown.append(bytes, pos, length);
            pos += length;
        }
    }
    return shown;
}
