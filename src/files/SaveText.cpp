#include "files/SaveText.h"

#include <cstring>
#include <memory>

#include "files/RowText.h"

namespace {

// Gathers small writes into pieces for the sink; a text of half a piece or
// more goes to the sink as it lies, so a huge cell is never copied.
class PieceBuffer {
  public:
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

    void Flush() {
        if (used_ > 0)
            sink_({bytes_.get(), used_});
        used_ = 0;
    }

  private:
    static constexpr std::size_t Capacity = 256 << 10;
    const TextSink &sink_;
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
};

} // namespace

void WriteSaveText(const HoldingsTable &grid, const TextSink &sink) {
    PieceBuffer out(sink);
    grid.ForEachRow([&out](int row, const HoldingsTable::RowTexts &texts) {
        for (int col = 0; col < ColCount; ++col) {
            if (col > 0)
                out.Put(FieldDelimiter);
            PutFieldText(texts[col], PlaceInFile(row, col), [&out](auto piece) { out.Put(piece); });
        }
        out.Put('\n');
    });
    out.Flush();
}
