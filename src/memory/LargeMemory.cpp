#include "memory/LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t HugePageSize = std::size_t{2} << 20;

bool IsLarge(std::size_t bytes) {
    return bytes >= LargeBlockSize;
}

// Huge pages can only lie wholly inside the usable part of a block, so the
// part made usable always ends on a huge-page boundary.
std::size_t HugePagesFor(std::size_t bytes) {
    return (bytes + HugePageSize - 1) / HugePageSize * HugePageSize;
}

// Maps address space for a large block, on a huge-page boundary so that
// every whole huge page of it can be one, and none of it usable yet. Where
// the system refuses the full reach (a limit on the address space), the
// block gets just the room asked for. Returns the block and sets reserved.
char *Reserve(std::size_t bytes, std::size_t &reserved) {
    for (const std::size_t wanted :
         {std::max(HugePagesFor(bytes), LargeBlockReach), HugePagesFor(bytes)}) {
        const std::size_t mapped = wanted + HugePageSize;
        void *start =
            ::mmap(nullptr, mapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (start == MAP_FAILED)
            continue;
        char *first = static_cast<char *>(start);
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(first);
        char *block = first + ((HugePageSize - address % HugePageSize) % HugePageSize);
        if (block > first)
            ::munmap(first, static_cast<std::size_t>(block - first));
        ::munmap(block + wanted, static_cast<std::size_t>(first + mapped - (block + wanted)));
        // Only a hint: where huge pages are off the block works with small ones.
        static_cast<void>(::madvise(block, wanted, MADV_HUGEPAGE));
        reserved = wanted;
        return block;
    }
    throw std::bad_alloc();
}

// Makes the reserved bytes from usedBefore up to usedAfter usable.
void MakeUsable(char *block, std::size_t usedBefore, std::size_t usedAfter) {
    const std::size_t from = HugePagesFor(usedBefore);
    const std::size_t to = HugePagesFor(usedAfter);
    if (to > from && ::mprotect(block + from, to - from, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
}

void FreeBlock(char *block, std::size_t reserved) {
    if (reserved > 0)
        ::munmap(block, reserved);
    else
        std::free(block);
}

} // namespace

LargeBytes::~LargeBytes() {
    FreeBlock(data_, reserved_);
}

void LargeBytes::Resize(std::size_t capacity) {
    if (reserved_ > 0 && capacity <= reserved_) {
        MakeUsable(data_, capacity_, capacity);
        capacity_ = capacity;
        return;
    }
    if (reserved_ == 0 && !IsLarge(capacity)) {
        void *grown = std::realloc(data_, capacity == 0 ? 1 : capacity);
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<char *>(grown);
        capacity_ = capacity;
        return;
    }
    std::size_t reserved = 0;
    char *fresh = Reserve(capacity, reserved);
    try {
        MakeUsable(fresh, 0, capacity);
    } catch (...) {
        FreeBlock(fresh, reserved);
        throw;
    }
    if (data_)
        std::memcpy(fresh, data_, std::min(capacity_, capacity));
    FreeBlock(data_, reserved_);
    data_ = fresh;
    capacity_ = capacity;
    reserved_ = reserved;
}

void LargeBytes::Release(std::size_t from, std::size_t to) {
    const std::size_t first = HugePagesFor(from);
    const std::size_t last = std::min(to, capacity_) / HugePageSize * HugePageSize;
    if (reserved_ > 0 && first < last)
        static_cast<void>(::madvise(data_ + first, last - first, MADV_DONTNEED));
}
