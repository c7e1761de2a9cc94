#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using LineList = std::vector<std::string>;

// How a file was encoded, by its byte-order mark, so that a rewrite can keep
// the encoding.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    TextEncoding Encoding;
    LineList Lines;
};

// Decodes a whole file's bytes by their byte-order mark and splits them into
// lines at CR, LF and CR LF; what ReadLineFile does once the bytes are read.
DecodedText SplitLineData(std::string_view bytes);

// The text of a file's bytes in UTF-8 without its byte-order mark: a view of
// bytes itself, or of converted when the file was UTF-16.
std::string_view DecodeLineData(std::string_view bytes, std::string &converted,
                                TextEncoding &encoding);
// Whether bytes begin with what decoding takes for a byte-order mark.
bool StartsWithByteOrderMark(std::string_view bytes);
// At least the number of lines in text, counted without splitting it.
std::size_t LineCountBound(std::string_view text);
// Calls line for every line of text, as SplitLineData splits them, without
// copying them; returns the number of lines.
template <typename LineAction> std::size_t ForEachLine(std::string_view text, LineAction line) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const std::size_t length = text.size();
    std::size_t count = 0;
    std::size_t p = 0;
    while (p < length) {
        std::size_t end = p;
        while (end < length && !isBreak(text[end]))
            ++end;
        line(text.substr(p, end - p));
        ++count;
        p = end;
        if (p < length && text[p] == '\r')
            ++p;
        if (p < length && text[p] == '\n')
            ++p;
    }
    return count;
}
