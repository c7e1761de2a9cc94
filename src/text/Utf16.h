#pragma once

#include <string>
#include <string_view>

// Converts UTF-16 code units to UTF-8. An odd last byte is ignored and a
// surrogate without its partner becomes U+FFFD, so any byte string converts.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Appends a text as UTF-16 code units. UTF-8 that is not well formed becomes
// U+FFFD, one per byte, except the three-byte form of a lone surrogate, which
// goes back to that code unit.
void AppendUtf16(std::string &out, std::string_view text, bool bigEndian);

// Appends one code unit in the given byte order.
void AppendUtf16Unit(std::string &out, char16_t unit, bool bigEndian);
