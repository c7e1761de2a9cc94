#pragma once

#include <cstdint>
#include <string_view>

#include "memory/LargeMemory.h"

// Where a cell's text lies in a CellStore. The empty text is {0, 0}.
struct CellSpan {
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
};

// The bytes of every cell of a table, one after another in a single block,
// each text followed by a NUL so that it can be handed out as a C string.
// A table of a million rows then costs its text plus eight bytes a cell,
// where a string object a cell would cost 32 bytes and an allocation each.
// The block grows where it lies (see LargeBytes), so that the texts that a
// calculation or an import adds to a big table never cost a copy of all the
// others. Texts are only appended: an overwritten text stays behind as garbage until
// the table copies its live texts into a fresh store.
class CellStore {
  public:
    CellStore();
    // Takes over the bytes of a text that cells will be cut from in place,
    // as a file is loaded without copying its bytes: text[0] must be a NUL,
    // for the empty text, and texts lie in text[1..size). Until Keep claims
    // them every byte counts as garbage.
    CellStore(LargeBytes text, std::size_t size);
    // The bytes taken over, for the cells to be cut from in place; the
    // store may have moved them to make room for ReadSlack.
    char *TakenBytes() { return bytes_.Data(); }
    CellStore(const CellStore &other);
    CellStore &operator=(const CellStore &other);
    CellStore(CellStore &&) noexcept = default;
    CellStore &operator=(CellStore &&) noexcept = default;

    // Every text can be read a word at a time: this many bytes past the end
    // of any text are readable, whatever they hold.
    static constexpr std::size_t ReadSlack = 8;

    std::string_view View(CellSpan span) const { return {bytes_.Data() + span.Offset, span.Size}; }
    const char *CString(CellSpan span) const { return bytes_.Data() + span.Offset; }

    // Copies text in; text may lie in this store. Throws std::length_error
    // when the store would pass the 4 GiB that its offsets reach.
    CellSpan Append(std::string_view text);
    // Writes text over the text at span, which must be at least as long and
    // belong to no other cell; text may lie in this store.
    CellSpan Overwrite(CellSpan span, std::string_view text);
    // Makes room for this many more bytes of texts and their NULs at once.
    void Reserve(std::size_t bytes);
    // Makes the size bytes at offset a cell's text, ending it with a NUL in
    // place; they must lie in the store and belong to no other cell. Inline,
    // as a load keeps every cell of the file this way.
    CellSpan Keep(std::size_t offset, std::size_t size) {
        if (size == 0)
            return {};
        bytes_.Data()[offset + size] = '\0';
        garbage_ -= size + 1;
        return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    }
    // Counts a text that no cell refers to any more.
    void Forget(CellSpan span) { garbage_ += span.Size == 0 ? 0 : span.Size + 1; }

    std::size_t Size() const { return size_; }
    std::size_t Garbage() const { return garbage_; }
    bool Fits(std::size_t bytes) const { return size_ + bytes <= MaxSize; }

  private:
    static constexpr std::size_t MaxSize = UINT32_MAX;
    void Grow(std::size_t needed);

    LargeBytes bytes_;
    std::size_t size_ = 0;
    std::size_t garbage_ = 0;
};
