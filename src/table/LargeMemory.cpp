/*
 * Hands out raw memory from one of two sources, chosen by byte count alone: malloc below
 * LargeBlockSize, an anonymous mapping from that size on. No block records its source, so
 * FreeLarge and ResizeLarge must be given the size the block currently has. When either source
 * fails, std::bad_alloc is thrown.
 */
#include "table/LargeMemory.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

bool IsLarge(std::size_t bytes) {
    return bytes >= LargeBlockSize;
}

// Only a hint: where huge pages are off the block works with small ones.
void AskForHugePages(void *block, std::size_t bytes) {
    static_cast<void>(::madvise(block, bytes, MADV_HUGEPAGE));
}

void *MapLarge(std::size_t bytes) {
    void *block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    AskForHugePages(block, bytes);
    return block;
}

void *AllocateSmall(std::size_t bytes) {
    // malloc(0) may return null, which would read as a failure here.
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
    if (IsLarge(bytes))
        ::munmap(block, bytes);
    else
        std::free(block);
}

void *ResizeLarge(void *block, std::size_t oldBytes, std::size_t newBytes) {
    if (!block)
        return AllocateLarge(newBytes);
    if (IsLarge(oldBytes) && IsLarge(newBytes)) {
        // The kernel can move the pages without copying their bytes; on failure the old block
        // stays mapped and still belongs to the caller.
        void *moved = ::mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        AskForHugePages(moved, newBytes);
        return moved;
    }
    if (!IsLarge(oldBytes) && !IsLarge(newBytes)) {
        void *grown = std::realloc(block, newBytes == 0 ? 1 : newBytes);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    // Crossing the threshold changes the source, so the bytes are copied; if this allocation
    // throws, the old block is untouched.
    void *fresh = AllocateLarge(newBytes);
    std::memcpy(fresh, block, oldBytes < newBytes ? oldBytes : newBytes);
    FreeLarge(block, oldBytes);
    return fresh;
}
