#include "files/ShiftJisText.h"

#include "files/Utf8Text.h"

#include <iconv.h>

namespace {

// One conversion descriptor serves a whole file; iconv keeps shift state in
// it, so it is reset before each line.
class ShiftJisDecoder {
  public:
    ShiftJisDecoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~ShiftJisDecoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    ShiftJisDecoder(const ShiftJisDecoder &) = delete;
    ShiftJisDecoder &operator=(const ShiftJisDecoder &) = delete;

    std::optional<std::string> Decode(std::string_view bytes) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A half-width katakana takes one byte in Shift_JIS and three in
        // UTF-8; no character grows more.
        std::string out(bytes.size() * 3, '\0');
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = bytes.size();
        char *outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(outPtr - out.data());
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

void ConvertShiftJisLines(LineList &lines) {
    bool allUtf8 = true;
    for (const std::string &line : lines)
        allUtf8 = allUtf8 && IsValidUtf8(line);
    if (allUtf8)
        return;
    ShiftJisDecoder decoder;
    LineList converted;
    converted.reserve(lines.size());
    for (const std::string &line : lines) {
        std::optional<std::string> text = decoder.Decode(line);
        if (!text)
            return;
        converted.push_back(std::move(*text));
    }
    lines = std::move(converted);
}
