#include "table/LargeMemory.h"

#include <gtest/gtest.h>

namespace {

// A block keeps its bytes whichever way it changes between malloc and
// mapped memory.
TEST(LargeBytesTest, ResizingKeepsTheBytesAcrossTheLargeSize) {
    const std::size_t sizes[] = {16, LargeBlockSize - 1, LargeBlockSize, 3 * LargeBlockSize,
                                 LargeBlockSize + 7, 100, 5 * LargeBlockSize, 8};
    LargeBytes block(8);
    std::size_t kept = 8;
    for (std::size_t i = 0; i < kept; ++i)
        block.Data()[i] = static_cast<char>(i * 7);
    for (const std::size_t size : sizes) {
        block.Resize(size);
        kept = std::min(kept, size);
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(block.Data()[i], static_cast<char>(i * 7)) << size;
        for (std::size_t i = kept; i < size; ++i)
            block.Data()[i] = static_cast<char>(i * 7);
        kept = size;
    }
}

TEST(LargeAllocatorTest, HoldsAGrowingVector) {
    std::vector<int, LargeAllocator<int>> numbers;
    for (int i = 0; i < 1 << 20; ++i)
        numbers.push_back(i);
    for (int i = 0; i < 1 << 20; i += 4093)
        ASSERT_EQ(numbers[i], i);
}

} // namespace
