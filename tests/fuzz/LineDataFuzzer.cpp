#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/LineData.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Well-formed UTF-8 without surrogates: what UTF-16 input must always become,
// however broken it was.
bool IsWellFormedUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

// Decodes and splits any bytes. No line may hold CR or LF; UTF-16 input must
// give well-formed UTF-8; and unmarked input with LF breaks only must come
// back byte for byte when the lines are joined with LF again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const DecodedText decoded = SplitLineData(bytes);
    const bool utf16 =
        decoded.Encoding == TextEncoding::Utf16LE || decoded.Encoding == TextEncoding::Utf16BE;
    std::string joined;
    for (const std::string &line : decoded.Lines) {
        Require(line.find_first_of("\r\n") == std::string::npos);
        Require(!utf16 || IsWellFormedUtf8(line));
        joined += line;
        joined += '\n';
    }
    if (decoded.Encoding == TextEncoding::Utf8 && bytes.find('\r') == std::string_view::npos) {
        const bool endsInBreak = bytes.empty() || bytes.back() == '\n';
        Require(joined == (endsInBreak ? std::string(bytes) : std::string(bytes) + '\n'));
    }
    return 0;
}
