#include "app/LineEncoder.h"

#include "text/Utf16.h"

std::string EncodeLines(TextEncoding encoding, const LineList &lines) {
    std::string out;
    switch (encoding) {
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf8Bom:
        out = "\xEF\xBB\xBF";
        break;
    case TextEncoding::Utf16LE:
        out = "\xFF\xFE";
        break;
    case TextEncoding::Utf16BE:
        out = "\xFE\xFF";
        break;
    }
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    for (const auto &line : lines) {
        if (utf16) {
            AppendUtf16(out, line, bigEndian);
            AppendUtf16Unit(out, u'\n', bigEndian);
        } else {
            out += line;
            out += '\n';
        }
    }
    return out;
}
