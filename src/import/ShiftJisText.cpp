#include "import/ShiftJisText.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <iconv.h>

#include "files/LineData.h"
#include "text/Utf8.h"

namespace {

const std::string ReplacementBytes = "\xEF\xBF\xBD";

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

} // namespace

// One conversion descriptor serves a whole file; iconv keeps shift state in
// it, so it is reset before each text.
class ShiftJisFields::Decoder {
  public:
    Decoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Decoder() {
        if (IsOpen())
            iconv_close(cd_);
    }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Decodes the line into out, replacing each byte that starts no CP932
    // character (or starts one that the line cuts off) with U+FFFD, and
    // counts them. Returns the end of the text written; out must have room
    // for three bytes per byte of the line, since a half-width katakana and a
    // replaced byte each take one byte here and three in UTF-8, and no
    // character grows more.
    char *Decode(std::string_view bytes, char *out, std::size_t &undecodable) {
        // iconv refuses an output buffer of no bytes, as an empty text has.
        if (bytes.empty())
            return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(bytes.data());
        std::size_t inLeft = bytes.size();
        std::size_t outLeft = bytes.size() * 3;
        while (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                break;
            out += ReplacementBytes.copy(out, ReplacementBytes.size());
            outLeft -= ReplacementBytes.size();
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

ShiftJisFields::ShiftJisFields(std::string_view text) {
    std::size_t undecodableAsUtf8 = 0;
    ForEachLine(text,
                [&](std::string_view line) { undecodableAsUtf8 += UndecodableUtf8Bytes(line); });
    if (undecodableAsUtf8 == 0)
        return;
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->IsOpen())
        return;
    // Each line decoded in turn only to count what CP932 cannot decode.
    std::size_t undecodableAsShiftJis = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (decoded_.size() < 3 * line.size())
            decoded_.resize(3 * line.size());
        decoder->Decode(line, decoded_.data(), undecodableAsShiftJis);
    });
    if (undecodableAsShiftJis < undecodableAsUtf8)
        decoder_ = std::move(decoder);
}

ShiftJisFields::~ShiftJisFields() = default;

std::string_view ShiftJisFields::Decoded(std::string_view bytes) {
    if (!decoder_)
        return bytes;
    if (decoded_.size() < 3 * bytes.size())
        decoded_.resize(3 * bytes.size());
    std::size_t undecodable = 0;
    const char *end = decoder_->Decode(bytes, decoded_.data(), undecodable);
    return {decoded_.data(), static_cast<std::size_t>(end - decoded_.data())};
}
