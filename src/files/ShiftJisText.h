#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/LineFile.h"

// The text converted from Shift_JIS (the Windows variant the broker writes) to
// UTF-8, or nothing when the bytes are not such text.
std::optional<std::string> DecodeShiftJis(std::string_view bytes);

// The broker exports its holdings in Shift_JIS. Lines that are already UTF-8,
// or that are not Shift_JIS either, are left as they are; otherwise every line
// is converted. Line breaks never occur inside a Shift_JIS character, so the
// lines can be converted one by one.
void ConvertShiftJisLines(LineList &lines);
