#include "import/ShiftJisText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <iconv.h>

#include "text/Utf8.h"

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

    // Decodes the line into out, replacing each byte that starts no CP932
    // character (or starts one that the line cuts off) with U+FFFD, and
    // counts them. Returns the end of the text written; out must have room
    // for three bytes per byte of the line, since a half-width katakana and a
    // replaced byte each take one byte here and three in UTF-8, and no
    // character grows more.
    char *Decode(std::string_view bytes, char *out, std::size_t &undecodable) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(bytes.data());
        std::size_t inLeft = bytes.size();
        std::size_t outLeft = bytes.size() * 3;
        while (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            out += ReplacementCharacter.copy(out, ReplacementCharacter.size());
            outLeft -= ReplacementCharacter.size();
            ++in;
            --inLeft;
            ++undecodable;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

void ConvertShiftJisLines(LineViews &lines, LargeBytes &storage) {
    std::size_t undecodableAsUtf8 = 0;
    std::size_t bytes = 0;
    for (const std::string_view line : lines) {
        undecodableAsUtf8 += UndecodableUtf8Bytes(line);
        bytes += line.size();
    }
    if (undecodableAsUtf8 == 0)
        return;
    ShiftJisDecoder decoder;
    if (!decoder.IsOpen())
        return;
    // Room for the largest text the lines can give, in one block; only what
    // is written takes memory.
    LargeBytes text(bytes * 3 + 1);
    std::vector<std::size_t> ends;
    ends.reserve(lines.size());
    std::size_t undecodableAsShiftJis = 0;
    char *out = text.Data();
    for (const std::string_view line : lines) {
        out = decoder.Decode(line, out, undecodableAsShiftJis);
        ends.push_back(static_cast<std::size_t>(out - text.Data()));
    }
    if (undecodableAsShiftJis >= undecodableAsUtf8)
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = std::string_view(text.Data() + start, ends[i] - start);
        start = ends[i];
    }
    storage = std::move(text);
}
