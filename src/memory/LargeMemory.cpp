/*
 * Serves blocks of LargeBlockSize bytes or more from mmap and smaller ones from malloc. A block
 * carries no record of its origin: FreeLarge and ResizeLarge judge by the size passed in, so the
 * caller must keep the size it asked for and hand back exactly that. Failed allocations throw
 * std::bad_alloc.
 */
#include "memory/LargeMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool IsLarge(std::size_t bytes) {
    return bytes >= LargeBlockSize;
}

// Only a hint: where huge pages are off the block works with small ones.
void AskForHugePages(void *block, std::size_t bytes) {
    static_cast<void>(::madvise(block, bytes, MADV_HUGEPAGE));
}

constexpr std::size_t HugePageSize = std::size_t{2} << 20;

// Starts on a huge-page boundary, so that every whole huge page of the block
// can be one.
void *MapLarge(std::size_t bytes) {
    // Unmapping works in whole pages.
    const std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    bytes = (bytes + pageSize - 1) / pageSize * pageSize;
    // One extra huge page leaves room to move the start up to a boundary and still have all the
    // bytes after it.
    const std::size_t mapped = bytes + HugePageSize;
    char *start = static_cast<char *>(
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    // A start 0.5 MiB past a boundary moves up by 1.5 MiB; the outer remainder turns a full 2 MiB
    // step into 0 when the start is already aligned.
    char *block = start + ((HugePageSize - address % HugePageSize) % HugePageSize);
    // munmap refuses a length of zero, hence the test. The far end needs none, because the shift
    // is always less than the extra huge page.
    if (block > start)
        ::munmap(start, static_cast<std::size_t>(block - start));
    ::munmap(block + bytes, static_cast<std::size_t>(start + mapped - (block + bytes)));
    AskForHugePages(block, bytes);
    return block;
}

void *AllocateSmall(std::size_t bytes) {
    // malloc(0) may return null, which would look like a failure here.
    void *block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void *AllocateLarge(std::size_t bytes) {
    return IsLarge(bytes) ? MapLarge(bytes) : AllocateSmall(bytes);
}

void FreeLarge(void *block, std::size_t bytes) {
    if (!block)
        return;
    // munmap releases every page the range touches, so the size need not be rounded up as MapLarge
    // did.
    if (IsLarge(bytes))
        ::munmap(block, bytes);
    else
        std::free(block);
}

void *ResizeLarge(void *block, std::size_t oldBytes, std::size_t newBytes) {
    if (!block)
        return AllocateLarge(newBytes);
    if (!IsLarge(oldBytes) && !IsLarge(newBytes)) {
        void *grown = std::realloc(block, newBytes == 0 ? 1 : newBytes);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    // A block that is or becomes large cannot go through realloc, so it is copied. The old block
    // is freed last: if the allocation throws, the caller still owns it intact.
    void *fresh = AllocateLarge(newBytes);
    std::memcpy(fresh, block, oldBytes < newBytes ? oldBytes : newBytes);
    FreeLarge(block, oldBytes);
    return fresh;
}
