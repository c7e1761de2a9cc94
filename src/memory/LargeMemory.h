#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Memory for the big arrays of a big table: its cell texts, its rows, a
// file's bytes, a sort's keys. Tens of megabytes touched for the first time
// page by page cost more than filling them, since every 4 KiB page is a fault
// of its own; blocks from LargeBlockSize up are mapped with huge pages where
// the system allows them, which takes one fault per 2 MiB. Smaller blocks come
// from malloc as usual.
constexpr std::size_t LargeBlockSize = std::size_t{1} << 20;

// How much address space a large block keeps free behind it to grow into in
// place: as much as a table's text store can address. Address space costs
// nothing until it is written, and growing in place means that a store of
// a hundred megabytes gaining one more text is never copied, nor held twice.
constexpr std::size_t LargeBlockReach = std::size_t{4} << 30;

// A block of memory that frees itself; moves, never copies. Throws
// std::bad_alloc when there is no memory.
class LargeBytes {
  public:
    LargeBytes() = default;
    explicit LargeBytes(std::size_t capacity) { Resize(capacity); }
    LargeBytes(LargeBytes &&other) noexcept
        : data_(other.data_), capacity_(other.capacity_), reserved_(other.reserved_) {
        other.data_ = nullptr;
        other.capacity_ = 0;
        other.reserved_ = 0;
    }
    LargeBytes &operator=(LargeBytes &&other) noexcept {
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
        std::swap(reserved_, other.reserved_);
        return *this;
    }
    ~LargeBytes();

    char *Data() const { return data_; }
    std::size_t Capacity() const { return capacity_; }
    // Keeps the first min(Capacity(), capacity) bytes. A large block grows
    // where it lies, up to LargeBlockReach; only a smaller block, or one
    // whose system granted it less room, is copied to a fresh one. Moving
    // pages with mremap instead would lose their huge pages, and the next
    // walk over the block paid several times a copy in faults.
    void Resize(std::size_t capacity);
    // Gives the memory of the whole huge pages between the offsets from and
    // to back to the system, for a block read once from front to back: they
    // read as zeros from then on. A block from malloc keeps its memory.
    void Release(std::size_t from, std::size_t to);

  private:
    char *data_ = nullptr;
    std::size_t capacity_ = 0;
    // The address space mapped for a large block, usable or not; 0 for a
    // block from malloc.
    std::size_t reserved_ = 0;
};
