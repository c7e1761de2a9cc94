#include "table/CellStore.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

CellStore::CellStore() {
    // Offset 0 holds the NUL of the empty text.
    Grow(1);
    bytes_.Data()[0] = '\0';
    size_ = 1;
}

CellStore::CellStore(LargeBytes text, std::size_t size)
    : bytes_(std::move(text)), size_(size), garbage_(size - 1) {
    if (size_ > MaxSize)
        throw std::length_error("Cell texts exceed 4 GiB");
    // A file's block has room after its bytes, so this seldom copies.
    Grow(size_);
}

CellStore::CellStore(const CellStore &other) : CellStore() {
    *this = other;
}

// Garbage is copied along with the live texts, so spans made for the other store mean the same
// texts in this one.
CellStore &CellStore::operator=(const CellStore &other) {
    if (this == &other)
        return *this;
    size_ = 0;
    Grow(other.size_);
    std::memcpy(bytes_.Data(), other.bytes_.Data(), other.size_);
    size_ = other.size_;
    garbage_ = other.garbage_;
    return *this;
}

void CellStore::Grow(std::size_t needed) {
    const std::size_t current = bytes_.Capacity();
    if (needed + ReadSlack <= current)
        return;
    // Half again rather than double: a million-row table's store is tens of
    // megabytes, and the slack counts towards the program's footprint.
    bytes_.Resize(std::max(needed + ReadSlack, std::min(MaxSize, current + current / 2)));
}

void CellStore::Reserve(std::size_t bytes) {
    if (!Fits(bytes))
        throw std::length_error("Cell texts exceed 4 GiB");
    Grow(size_ + bytes);
}

CellSpan CellStore::Append(std::string_view text) {
    if (text.empty())
        return {};
    const std::size_t needed = text.size() + 1;
    // Checked before anything changes, so a throw leaves the store as it was.
    if (!Fits(needed))
        throw std::length_error("Cell texts exceed 4 GiB");
    // Growing may move the block that text points into.
    const char *base = bytes_.Data();
    // std::less orders pointers into unrelated blocks too, which a plain < does not promise.
    const std::less<const char *> before;
    // The temporary string lies outside the block, so this recursion goes one level deep.
    if (!before(text.data(), base) && before(text.data(), base + size_))
        return Append(std::string(text));
    const std::size_t offset = size_;
    Grow(size_ + needed);
    std::memcpy(bytes_.Data() + offset, text.data(), text.size());
    bytes_.Data()[offset + text.size()] = '\0';
    // size_ is still the old end here. Appending abc to a new store gives {1, 3} and moves size_
    // from 1 to 5.
    const CellSpan span{static_cast<std::uint32_t>(size_), static_cast<std::uint32_t>(text.size())};
    size_ += needed;
    return span;
}

// A longer text would run over the next cell and wrap the garbage count. Writing 3 bytes over 5
// adds 2 to the garbage.
CellSpan CellStore::Overwrite(CellSpan span, std::string_view text) {
    char *target = bytes_.Data() + span.Offset;
    // text may overlap the target, which memcpy does not allow.
    std::memmove(target, text.data(), text.size());
    target[text.size()] = '\0';
    garbage_ += span.Size - text.size();
    return {span.Offset, static_cast<std::uint32_t>(text.size())};
}
