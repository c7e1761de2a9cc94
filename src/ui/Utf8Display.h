#pragma once

#include <string>

// Cells hold whatever bytes a file brought in, but pango and GtkEntry accept
// only valid UTF-8 and warn on every call otherwise. This returns a copy fit
// for display: each byte that does not start a well-formed sequence (and each
// NUL, which pango also rejects) becomes U+FFFD. Valid text comes back unchanged.
std::string DisplayableUtf8(const std::string &bytes);
