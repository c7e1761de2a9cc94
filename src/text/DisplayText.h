#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Cells hold whatever bytes a file brought in, but pango and GtkEntry accept
// only valid UTF-8 and warn on every call otherwise. This returns a copy fit
// for display: each byte that does not start a well-formed sequence (and each
// NUL, which pango also rejects) becomes U+FFFD. Valid text comes back unchanged.
std::string DisplayableUtf8(std::string_view bytes);

// The same for the start of a text that may be far longer than anything a
// screen can show: at most maxChars characters, cut between characters, and
// "…" after them when the text goes on. Only the bytes shown are read, so the
// cost does not grow with the text.
std::string DisplayableUtf8Prefix(std::string_view bytes, std::size_t maxChars);

// Whether DisplayableUtf8 of the text takes at most maxBytes bytes; reads no
// further than that.
bool DisplayableWithin(std::string_view bytes, std::size_t maxBytes);
