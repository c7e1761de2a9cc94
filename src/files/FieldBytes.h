#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/RowText.h"

// The bytes that end or quote a field of a row text: a blank (0 to 32, the
// line breaks among them), the quote character and the delimiter. Every other
// byte, all of Japanese text included, only ever stands inside a field.
constexpr bool IsFieldByte(char c) {
    return static_cast<unsigned char>(c) > 32 && c != FieldQuote && c != FieldDelimiter;
}

namespace field_bytes_detail {

constexpr std::uint64_t EveryByte(unsigned char byte) {
    return 0x0101010101010101u * byte;
}

// The high bit of each byte of word that is below limit (1 to 128), and no
// other bit. The low seven bits are added apart from the high one, so that no
// byte carries into the next and every byte is told apart exactly.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
    return ~(((word & EveryByte(0x7F)) + EveryByte(0x80 - limit)) | word) & EveryByte(0x80);
}

// Every byte that is no field byte lies below the delimiter's successor: the
// quote is 34 and the delimiter 44. The few field bytes in between, ! # $ % &
// ' ( ) * and +, are rare in a holdings file and only cost a second look.
constexpr unsigned char BelowFieldBytes = FieldDelimiter + 1;
static_assert(FieldQuote < BelowFieldBytes);

} // namespace field_bytes_detail

// The position of the first byte from p on that is no field byte, or end when
// there is none. Eight bytes are looked at a time: a holdings file is mostly
// field bytes, in fields of a few bytes to a few dozen.
inline std::size_t NextNonFieldByte(const char *text, std::size_t p, std::size_t end) {
    using namespace field_bytes_detail;
    while (end - p >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text + p, sizeof word);
        const std::uint64_t low = BytesBelow(word, BelowFieldBytes);
        if (low == 0) {
            p += sizeof word;
            continue;
        }
        // The byte first in memory is the lowest of the word on a
        // little-endian machine and the highest on a big-endian one.
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(low)
                                                                   : std::countl_zero(low);
        p += static_cast<std::size_t>(bit) / 8;
        if (!IsFieldByte(text[p]))
            return p;
        ++p;
    }
    while (p < end && IsFieldByte(text[p]))
        ++p;
    return p;
}

// Copies size bytes eight at a time, and says whether any of them may be no
// field byte: false means that every one is a field byte, true that the exact
// look must decide (the rare field bytes below the delimiter count too).
// Reads and writes up to seven bytes past the end of both; the bytes written
// there are whatever was read.
inline bool CopyFieldBytes(char *to, const char *from, std::size_t size) {
    using namespace field_bytes_detail;
    std::uint64_t suspect = 0;
    std::uint64_t word;
    std::size_t i = 0;
    for (; i + sizeof word <= size; i += sizeof word) {
        std::memcpy(&word, from + i, sizeof word);
        std::memcpy(to + i, &word, sizeof word);
        suspect |= BytesBelow(word, BelowFieldBytes);
    }
    if (i < size) {
        std::memcpy(&word, from + i, sizeof word);
        std::memcpy(to + i, &word, sizeof word);
        // Only the bytes of the field count, the first ones in memory.
        const unsigned tail = 8 * static_cast<unsigned>(size - i);
        const std::uint64_t field = std::endian::native == std::endian::little
                                        ? (std::uint64_t{1} << tail) - 1
                                        : ~(~std::uint64_t{0} >> tail);
        suspect |= BytesBelow(word, BelowFieldBytes) & field;
    }
    return suspect != 0;
}
