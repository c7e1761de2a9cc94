#include "files/SaveText.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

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

// Writes rows first..last-1 of the table as a save writes them into out, a
// PieceBuffer or a BlockText.
template <typename Out> void WriteRows(const HoldingsTable &table, int first, int last, Out &out) {
    table.ForEachRowIn(first, last, [&out](int row, const HoldingsTable::RowTexts &texts) {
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
}

// The save text of a block of rows, worked out apart from the sink: small
// writes gathered in bytes of its own, a text of half a piece or more kept
// as a view of the table's own bytes.
class BlockText {
  public:
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text) {
        if (text.size() >= PieceBuffer::Capacity / 2) {
            Cut();
            views_.push_back({text.data(), text.size()});
            return;
        }
        if (text.empty())
            return;
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    char *Room(std::size_t bytes) {
        if (bytes_.size() < used_ + bytes)
            bytes_.resize(std::max(2 * bytes_.size(), used_ + bytes));
        return bytes_.data() + used_;
    }
    void Used(const char *end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }

    // Hands the text to the sink, in order, and empties the block.
    void Send(const TextSink &sink) {
        Cut();
        for (const View &view : views_)
            sink({view.Own ? bytes_.data() + view.Offset : view.Data, view.Size});
        views_.clear();
        used_ = 0;
        cut_ = 0;
    }

  private:
    // A run of the block's own bytes, by offset since they may move, or a
    // text of the table's.
    struct View {
        const char *Data = nullptr;
        std::size_t Size = 0;
        bool Own = false;
        std::size_t Offset = 0;
    };
    void Cut() {
        if (used_ > cut_)
            views_.push_back({nullptr, used_ - cut_, true, cut_});
        cut_ = used_;
    }

    std::vector<char> bytes_;
    std::size_t used_ = 0;
    std::size_t cut_ = 0;
    std::vector<View> views_;
};

// Below this much text one thread writes the save text as it goes.
constexpr std::size_t ParallelTextBytes = 8 << 20;
constexpr int RowsPerBlock = 4096;

} // namespace

void WriteSaveTextInBlocks(const HoldingsTable &table, const TextSink &sink, int rowsPerBlock,
                           int workers) {
    // Workers work out blocks of rows in turn, while this thread hands the
    // finished ones to the sink in order: a big table's texts lie scattered
    // after a sort, and the waits for memory of several threads overlap,
    // as does the writing of the file. A few blocks ahead at most are held.
    const int blocks = (table.RowCount() + rowsPerBlock - 1) / rowsPerBlock;
    std::vector<BlockText> ring(static_cast<std::size_t>(2 * workers));
    std::vector<bool> ready(ring.size(), false);
    std::mutex mutex;
    std::condition_variable changed;
    int claimed = 0;
    int sent = 0;
    bool stop = false;
    std::exception_ptr failure;
    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            const int block = claimed;
            if (stop || block >= blocks)
                return;
            ++claimed;
            changed.wait(lock,
                         [&] { return stop || block < sent + static_cast<int>(ring.size()); });
            if (stop)
                return;
            BlockText &text = ring[static_cast<std::size_t>(block) % ring.size()];
            lock.unlock();
            try {
                WriteRows(table, block * rowsPerBlock,
                          std::min(table.RowCount(), (block + 1) * rowsPerBlock), text);
            } catch (...) {
                lock.lock();
                failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            lock.lock();
            ready[static_cast<std::size_t>(block) % ring.size()] = true;
            changed.notify_all();
        }
    };
    std::vector<std::jthread> threads;
    const auto stopAll = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        threads.clear();
    };
    try {
        for (int i = 0; i < workers; ++i)
            threads.emplace_back(work);
        for (int block = 0; block < blocks; ++block) {
            const std::size_t slot = static_cast<std::size_t>(block) % ring.size();
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return ready[slot] || failure; });
                if (failure)
                    std::rethrow_exception(failure);
            }
            ring[slot].Send(sink);
            const std::lock_guard lock(mutex);
            ready[slot] = false;
            sent = block + 1;
            changed.notify_all();
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
}

void WriteSaveText(const HoldingsTable &table, const TextSink &sink) {
    const unsigned cores = std::thread::hardware_concurrency();
    if (table.StoredTextBytes() >= ParallelTextBytes && cores > 1) {
        WriteSaveTextInBlocks(table, sink, RowsPerBlock, static_cast<int>(std::min(cores - 1, 3u)));
        return;
    }
    PieceBuffer out(sink);
    WriteRows(table, 0, table.RowCount(), out);
    out.Flush();
}
