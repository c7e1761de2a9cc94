#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "files/RowText.h"

// The fast path of loading. Nearly every line of a holdings file stands as a
// save writes it: each field bare or between quotes, one delimiter between
// two fields, no blank outside the quotes. Such a line is cut in one pass
// that looks at eight bytes at a time; everything else takes the general
// walk of SplitRowTextInPlace.
struct PlainLine {
    // The line's bytes before its line break, or before the end of the text.
    std::size_t Length = 0;
    InPlaceSplit Split;
};

// Splits the line at the start of text, which runs to the first CR or LF or
// to the end, exactly as SplitRowTextInPlace splits that line where it does
// not start the file: when each of its fields is bare, or quoted without a
// quote inside. Declines with nothing for any other line. Changes no byte, so
// a declined line is still there for the general walk.
std::optional<PlainLine> SplitPlainLine(const char *text, std::size_t length,
                                        std::span<FieldRun> runs);
