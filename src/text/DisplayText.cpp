#include "text/DisplayText.h"

#include <algorithm>

#include "text/Utf8.h"

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

// The length of the character at pos as shown: a well-formed sequence, or the
// single byte that a replacement character stands for (length 0 then).
std::size_t ShownSequenceLength(std::string_view bytes, std::size_t pos) {
    return bytes[pos] == '\0' ? 0 : Utf8SequenceLength(bytes, pos);
}

// Appends the display form of at most maxChars characters and returns the
// number of bytes they took from the text.
std::size_t AppendDisplayable(std::string &shown, std::string_view bytes, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; pos < bytes.size() && chars < maxChars; ++chars) {
        const std::size_t length = ShownSequenceLength(bytes, pos);
        if (length == 0) {
            shown += Replacement;
            ++pos;
        } else {
            shown.append(bytes, pos, length);
            pos += length;
        }
    }
    return pos;
}

} // namespace

std::string DisplayableUtf8(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    AppendDisplayable(shown, bytes, bytes.size());
    return shown;
}

std::string DisplayableUtf8Prefix(std::string_view bytes, std::size_t maxChars) {
    std::string shown;
    if (AppendDisplayable(shown, bytes, maxChars) < bytes.size())
        shown += Ellipsis;
    return shown;
}

bool DisplayableWithin(std::string_view bytes, std::size_t maxBytes) {
    std::size_t pos = 0;
    std::size_t shown = 0;
    while (pos < bytes.size() && shown <= maxBytes) {
        const std::size_t length = ShownSequenceLength(bytes, pos);
        pos += std::max<std::size_t>(1, length);
        shown += length == 0 ? Replacement.size() : length;
    }
    return shown <= maxBytes;
}
