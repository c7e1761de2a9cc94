#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length of the well-formed UTF-8 sequence that starts at pos, or 0 when the
// byte there starts none. Overlong forms, surrogates and code points above
// U+10FFFF are not well formed.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos);

// Length of the three-byte form of a surrogate (U+D800 to U+DFFF) at pos, or
// 0. Not well formed, but what some programs write for a lone UTF-16 unit.
std::size_t Utf8SurrogateLength(std::string_view bytes, std::size_t pos);

// The code point of the sequence of the given length at pos, which one of the
// two functions above has measured.
char32_t Utf8CodePoint(std::string_view bytes, std::size_t pos, std::size_t length);

// Appends the UTF-8 form of a code point below U+110000.
void AppendUtf8(std::string &out, char32_t codePoint);

inline constexpr char32_t ReplacementCharacter = 0xFFFD;
