#include "files/LineData.h"

#include <string>

#include "files/Utf16Text.h"

namespace {

constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

LineList SplitLines(std::string_view data) {
    LineList lines;
    // Every line but the last ends at a break byte, so this bounds the count
    // and the list never reallocates.
    size_t breaks = 0;
    for (char c : data)
        breaks += IsLineBreak(c);
    lines.reserve(breaks + 1);
    const size_t length = data.size();
    size_t p = 0;
    while (p < length) {
        size_t end = p;
        while (end < length && !IsLineBreak(data[end]))
            ++end;
        lines.emplace_back(data.substr(p, end - p));
        p = end;
        if (p < length && data[p] == '\r')
            ++p;
        if (p < length && data[p] == '\n')
            ++p;
    }
    return lines;
}

} // namespace

DecodedText SplitLineData(std::string_view bytes) {
    if (bytes.starts_with(Utf16LEMark))
        return {TextEncoding::Utf16LE,
                SplitLines(Utf16ToUtf8(bytes.substr(Utf16LEMark.size()), false))};
    if (bytes.starts_with(Utf16BEMark))
        return {TextEncoding::Utf16BE,
                SplitLines(Utf16ToUtf8(bytes.substr(Utf16BEMark.size()), true))};
    if (bytes.starts_with(Utf8Mark))
        return {TextEncoding::Utf8Bom, SplitLines(bytes.substr(Utf8Mark.size()))};
    return {TextEncoding::Utf8, SplitLines(bytes)};
}
