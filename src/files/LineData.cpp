/*
 * Turns a file's raw bytes into UTF-8 text and cuts that into lines. The mark at the front picks
 * the encoding and is dropped; bytes without one pass as UTF-8 unchecked. Only UTF-16 needs a
 * converted copy, so otherwise the text lives just as long as the caller's bytes.
 */
#include "files/LineData.h"

#include <cstring>
#include <string>

#include "text/Utf16.h"

namespace {

constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

LineList SplitLines(std::string_view text) {
    LineList lines;
    // The bound is never too low, so adding lines never moves the strings already stored.
    lines.reserve(LineCountBound(text));
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace

std::size_t LineCountBound(std::string_view text) {
    // Every line but the last ends at a break byte. memchr passes the dozens
    // of bytes of a line many at a time.
    const auto count = [&](char byte) {
        std::size_t found = 0;
        const char *p = text.data();
        const char *const end = p + text.size();
        // An empty view may hold a null pointer, which memchr must not get; the test also stops
        // after a break in the last byte.
        while (p != end) {
            p = static_cast<const char *>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
            if (!p)
                break;
            ++found;
            ++p;
        }
        return found;
    };
    // CR LF counts twice, and a closing break still gets the 1: "a\r\nb\r\n" gives 5 for two
    // lines.
    return count('\r') + count('\n') + 1;
}

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(Utf16LEMark) || bytes.starts_with(Utf16BEMark) ||
           bytes.starts_with(Utf8Mark);
}

std::string_view DecodeLineData(std::string_view bytes, std::string &converted,
                                TextEncoding &encoding) {
    if (bytes.starts_with(Utf16LEMark)) {
        encoding = TextEncoding::Utf16LE;
        converted = Utf16ToUtf8(bytes.substr(Utf16LEMark.size()), false);
        return converted;
    }
    if (bytes.starts_with(Utf16BEMark)) {
        encoding = TextEncoding::Utf16BE;
        converted = Utf16ToUtf8(bytes.substr(Utf16BEMark.size()), true);
        return converted;
    }
    if (bytes.starts_with(Utf8Mark)) {
        encoding = TextEncoding::Utf8Bom;
        return bytes.substr(Utf8Mark.size());
    }
    encoding = TextEncoding::Utf8;
    return bytes;
}

DecodedText SplitLineData(std::string_view bytes) {
    std::string converted;
    TextEncoding encoding;
    const std::string_view text = DecodeLineData(bytes, converted, encoding);
    // The lines are copies, so they outlast converted, which text may point into.
    return {encoding, SplitLines(text)};
}
