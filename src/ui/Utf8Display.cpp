/*
 * Copies text sequence by sequence, moving on a single byte after a bad one so that valid text
 * behind it survives.
 */
#include "ui/Utf8Display.h"

#include "files/Utf8Text.h"

std::string DisplayableUtf8(const std::string &bytes) {
    std::string shown;
    // A lower bound: each replaced byte grows to three, so "a\xFF" takes four.
    shown.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // NUL is valid UTF-8, so it is forced to length 0 here.
        const std::size_t length = bytes[pos] == '\0' ? 0 : Utf8SequenceLength(bytes, pos);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++pos;
        } else {
            shown.append(bytes, pos, length);
            pos += length;
        }
    }
    return shown;
}
