#pragma once

// Values read from text carry x87 extended precision on every processor.
// Where long double is that format (x86-64) it is the type itself, so reading
// and comparing run on the processor's own instructions; elsewhere, or when
// HARUVEST_SOFTWARE_EXTENDED asks for it, SoftwareExtended does the same in
// software. Both answer alike, bit for bit.
#include "numbers/ExtendedParts.h"
#include "numbers/SoftwareExtended.h"

#include <cfloat>
#include <cstdint>

#if defined(HARUVEST_SOFTWARE_EXTENDED) || LDBL_MANT_DIG != 64
#define HARUVEST_EXTENDED_IN_SOFTWARE 1
#else
#define HARUVEST_EXTENDED_IN_SOFTWARE 0
#endif

#if HARUVEST_EXTENDED_IN_SOFTWARE

using Extended = SoftwareExtended;

inline ExtendedParts PartsOf(Extended value) {
    return value.Parts();
}
inline Extended ExtendedFromParts(ExtendedParts parts) {
    return Extended::FromParts(parts);
}
inline Extended ExactExtended(std::uint64_t significand, int exponent) {
    return Extended::Exact(significand, exponent);
}
inline bool IsNaN(Extended value) {
    return value.IsNaN();
}

#else

#include <bit>
#include <cmath>
#include <cstring>

using Extended = long double;

// The x87 format keeps the significand in its low eight bytes and the sign
// and exponent in the two after them, in the processor's little-endian order.
static_assert(std::endian::native == std::endian::little);

inline ExtendedParts PartsOf(Extended value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    return {(signAndExponent & 0x8000) != 0, static_cast<std::uint16_t>(signAndExponent & 0x7FFF),
            significand};
}
inline Extended ExtendedFromParts(ExtendedParts parts) {
    unsigned char bytes[sizeof(Extended)] = {};
    const auto signAndExponent =
        static_cast<std::uint16_t>((parts.Negative ? 0x8000 : 0) | parts.BiasedExponent);
    std::memcpy(bytes, &parts.Significand, sizeof parts.Significand);
    std::memcpy(bytes + sizeof parts.Significand, &signAndExponent, sizeof signAndExponent);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
// significand x 2^exponent, which must be an extended value exactly.
inline Extended ExactExtended(std::uint64_t significand, int exponent) {
    return std::ldexp(static_cast<long double>(significand), exponent);
}
inline bool IsNaN(Extended value) {
    return std::isnan(value);
}

#endif

inline bool SignBit(Extended value) {
    return PartsOf(value).Negative;
}
