#pragma once

#include <string>
#include <string_view>

// Converts UTF-16 code units to UTF-8. An odd last byte is ignored and a
// surrogate without its partner becomes U+FFFD, so any byte string converts.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
