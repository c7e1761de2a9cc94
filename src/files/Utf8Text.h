#pragma once

#include <cstddef>
#include <string_view>

// Length of the well-formed UTF-8 sequence that starts at pos, or 0 when the
// byte there starts none. Overlong forms, surrogates and code points above
// U+10FFFF are not well formed.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos);
