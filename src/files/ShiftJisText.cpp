#include "files/ShiftJisText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <iconv.h>

#include "files/Utf8Text.h"

namespace {

const std::string ReplacementCharacter = "\xEF\xBF\xBD";

bool AllAscii(const char *bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080) == 0;
}

std::size_t UndecodableUtf8Bytes(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Most of a broker's line is ASCII, which is valid UTF-8 whatever
        // follows it.
        if (pos + 8 <= bytes.size() && AllAscii(bytes.data() + pos)) {
            pos += 8;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        count += length == 0;
        pos += length == 0 ? 1 : length;
    }
    return count;
}

// One conversion descriptor serves a whole file; iconv keeps shift state in
// it, so it is reset before each line.
class ShiftJisDecoder {
  public:
    ShiftJisDecoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~ShiftJisDecoder() {
        if (IsOpen())
            iconv_close(cd_);
    }
    ShiftJisDecoder(const ShiftJisDecoder &) = delete;
    ShiftJisDecoder &operator=(const ShiftJisDecoder &) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Decodes the line, replacing each byte that starts no CP932 character
    // (or starts one that the line cuts off) with U+FFFD, and counts them.
    std::string Decode(std::string_view bytes, std::size_t &undecodable) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A half-width katakana and a replaced byte each take one byte here
        // and three in UTF-8; no character grows more.
        std::string out(bytes.size() * 3, '\0');
        char *in = const_cast<char *>(bytes.data());
        std::size_t inLeft = bytes.size();
        char *outPtr = out.data();
        std::size_t outLeft = out.size();
        while (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            outPtr += ReplacementCharacter.copy(outPtr, ReplacementCharacter.size());
            outLeft -= ReplacementCharacter.size();
            ++in;
            --inLeft;
            ++undecodable;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(outPtr - out.data());
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

void ConvertShiftJisLines(LineList &lines) {
    std::size_t undecodableAsUtf8 = 0;
    for (const std::string &line : lines)
        undecodableAsUtf8 += UndecodableUtf8Bytes(line);
    if (undecodableAsUtf8 == 0)
        return;
    ShiftJisDecoder decoder;
    if (!decoder.IsOpen())
        return;
    std::size_t undecodableAsShiftJis = 0;
    LineList converted;
    converted.reserve(lines.size());
    for (const std::string &line : lines)
        converted.push_back(decoder.Decode(line, undecodableAsShiftJis));
    if (undecodableAsShiftJis < undecodableAsUtf8)
        lines = std::move(converted);
}
