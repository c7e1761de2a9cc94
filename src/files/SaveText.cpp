#include "files/SaveText.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "files/FieldBytes.h"
#include "files/RowText.h"

namespace {

// Gathers small writes into pieces for the sink; a text of half a piece or
// more goes to the sink as it lies, so a huge cell is never copied.
class PieceBuffer {
  public:
    static constexpr std::size_t Capacity = 256 << 10;

    explicit PieceBuffer(const TextSink &sink) : sink_(sink), bytes_(new char[Capacity]) {}

    void Put(char c) {
        if (used_ == Capacity)
            Flush();
        bytes_[used_++] = c;
    }

    void Put(std::string_view text) {
        if (text.size() > Capacity - used_)
            Flush();
        if (text.size() >= Capacity / 2) {
            sink_(text);
            return;
        }
        std::memcpy(bytes_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    // Room for up to bytes more, written in place and then handed back with
    // Used; bytes must be below the capacity.
    char *Room(std::size_t bytes) {
        if (bytes > Capacity - used_)
            Flush();
        return bytes_.get() + used_;
    }
    void Used(const char *end) { used_ = static_cast<std::size_t>(end - bytes_.get()); }

    void Flush() {
        if (used_ > 0)
            sink_({bytes_.get(), used_});
        used_ = 0;
    }

  private:
    const TextSink &sink_;
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
};

// The most that a row's text and its LF take: every byte of a cell a quote
// doubled, two quotes around it, a delimiter after it; and the bytes that a
// copy a word at a time writes past the end.
std::size_t LongestRowText(const HoldingsTable::RowTexts &texts) {
    std::size_t bytes = CellStore::ReadSlack;
    for (int col = 0; col < ColCount; ++col)
        bytes += 2 * texts[col].size() + 3;
    return bytes;
}

// Copies a field and looks for the bytes that need quotes in one pass, in a
// loop the compiler runs on whole vectors; the rare field that needs them
// is then written again over the copy.
char *PutFieldInPlace(char *to, std::string_view field, FieldPlace place) {
    // Most fields (names, codes, numbers without separators) hold field
    // bytes alone and are copied a word at a time, which a table's texts
    // allow (CellStore::ReadSlack) and a row's room does.
    if (place == FieldPlace::Elsewhere && !CopyFieldBytes(to, field.data(), field.size()))
        return to + field.size();
    // The piece and the table's texts never overlap.
    char *__restrict out = to;
    const char *__restrict in = field.data();
    bool quoted = false;
    bool doubled = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = in[i];
        out[i] = c;
        quoted |= (static_cast<unsigned char>(c) <= 32) | (c == FieldDelimiter);
        doubled |= c == FieldQuote;
    }
    if (place == FieldPlace::Elsewhere && !doubled) {
        if (!quoted)
            return to + field.size();
        // A name with a blank or a price with a comma: the copy only moves
        // over for the opening quote.
        std::memmove(to + 1, to, field.size());
        to[0] = FieldQuote;
        to[field.size() + 1] = FieldQuote;
        return to + field.size() + 2;
    }
    PutFieldText(field, place, [&to](auto piece) {
        if constexpr (std::is_same_v<decltype(piece), char>) {
            *to++ = piece;
        } else {
            std::memcpy(to, piece.data(), piece.size());
            to += piece.size();
        }
    });
    return to;
}

} // namespace

void WriteSaveText(const HoldingsTable &table, const TextSink &sink) {
    PieceBuffer out(sink);
    table.ForEachRow([&out](int row, const HoldingsTable::RowTexts &texts) {
        // A row of ordinary size is written straight into the piece.
        const std::size_t longest = LongestRowText(texts);
        if (longest < PieceBuffer::Capacity / 2) {
            char *to = out.Room(longest);
            for (int col = 0; col < ColCount; ++col) {
                to = PutFieldInPlace(to, texts[col], PlaceInFile(row, col));
                *to++ = col + 1 < ColCount ? FieldDelimiter : '\n';
            }
            out.Used(to);
            return;
        }
        for (int col = 0; col < ColCount; ++col) {
            if (col > 0)
                out.Put(FieldDelimiter);
            PutFieldText(texts[col], PlaceInFile(row, col), [&out](auto piece) { out.Put(piece); });
        }
        out.Put('\n');
    });
    out.Flush();
}
