#pragma once

#include <string_view>
#include <vector>

#include "memory/LargeMemory.h"

using LineViews = std::vector<std::string_view>;

// The broker exports its holdings in Shift_JIS (as CP932), and such a file
// may still hold a stray byte that no character set decodes. A file that is
// valid UTF-8 is left as it is; any other is converted from CP932 when that
// leaves fewer undecodable bytes than reading it as UTF-8 does, each
// undecodable byte becoming U+FFFD; otherwise it is left as it is. Line
// breaks never occur inside a Shift_JIS character, so the lines can be
// converted one by one. Converted lines are views of the text kept in
// storage, which must outlive them.
void ConvertShiftJisLines(LineViews &lines, LargeBytes &storage);
