#include "files/ShiftJisText.h"

#include "files/Utf8Text.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One conversion descriptor per call: iconv keeps shift state in it.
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
        // A Shift_JIS character of one or two bytes never takes more than
        // three bytes of UTF-8.
        std::string out(bytes.size() * 3 / 2 + 4, '\0');
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = bytes.size();
        char *outPtr = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
                if (errno != E2BIG)
                    return std::nullopt;
                const size_t used = outPtr - out.data();
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
            }
        }
        out.resize(outPtr - out.data());
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

std::optional<std::string> DecodeShiftJis(std::string_view bytes) {
    return ShiftJisDecoder().Decode(bytes);
}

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
