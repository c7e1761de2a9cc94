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

// Throw std::bad_alloc when there is no memory. A block from AllocateLarge or
// ResizeLarge goes back through FreeLarge with the size it was given.
void *AllocateLarge(std::size_t bytes);
void FreeLarge(void *block, std::size_t bytes);
// Keeps the first min(oldBytes, newBytes) bytes. A large block is copied to
// a fresh one: moving its pages with mremap costs less at once, but the huge
// pages do not survive the move, and the next walk over the block paid
// several times the copy in faults.
void *ResizeLarge(void *block, std::size_t oldBytes, std::size_t newBytes);

// A block from AllocateLarge that frees itself; moves, never copies.
class LargeBytes {
  public:
    LargeBytes() = default;
    explicit LargeBytes(std::size_t capacity)
        : data_(static_cast<char *>(AllocateLarge(capacity))), capacity_(capacity) {}
    LargeBytes(LargeBytes &&other) noexcept : data_(other.data_), capacity_(other.capacity_) {
        other.data_ = nullptr;
        other.capacity_ = 0;
    }
    LargeBytes &operator=(LargeBytes &&other) noexcept {
        std::swap(data_, other.data_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~LargeBytes() { FreeLarge(data_, capacity_); }

    char *Data() const { return data_; }
    std::size_t Capacity() const { return capacity_; }
    void Resize(std::size_t capacity) {
        data_ = static_cast<char *>(ResizeLarge(data_, capacity_, capacity));
        capacity_ = capacity;
    }

  private:
    char *data_ = nullptr;
    std::size_t capacity_ = 0;
};
