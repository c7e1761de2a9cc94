#pragma once

// How a failing test shows a value of the software extended type: its
// fields, which name the value exactly, and the double nearest to it.
// (GoogleTest would otherwise print the object's bytes.)
#include "numbers/Extended.h"

#include <ios>
#include <ostream>

#if HARUVEST_EXTENDED_IN_SOFTWARE
inline void PrintTo(const SoftwareExtended &value, std::ostream *out) {
    const ExtendedParts parts = value.Parts();
    const std::ios_base::fmtflags flags = out->flags();
    *out << (parts.Negative ? "-" : "+") << "0x" << std::hex << parts.Significand << " exponent 0x"
         << parts.BiasedExponent;
    out->flags(flags);
    *out << " (about " << static_cast<double>(value) << ")";
}
#endif
