#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/LineFile.h"

// The broker exports its holdings in Shift_JIS. Lines that are already UTF-8,
// or that are not Shift_JIS either, are left as they are; otherwise every line
// is converted. Line breaks never occur inside a Shift_JIS character, so the
// lines can be converted one by one.
void ConvertShiftJisLines(LineList &lines);
