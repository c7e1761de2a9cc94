#pragma once

#include <string>

#include "files/LineFile.h"

// The bytes of a text file holding the lines, each followed by LF, in the
// given encoding and with its byte-order mark first where it has one. UTF-8
// that is not well formed becomes U+FFFD, one per byte, in UTF-16, except the
// three-byte form of a lone surrogate, which goes back to that code unit.
std::string EncodeLines(TextEncoding encoding, const LineList &lines);
