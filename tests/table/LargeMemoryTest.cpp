/*
 * Checks that large memory blocks and arrays keep their contents while they grow, shrink, are
 * copied or moved, and that freed blocks give their address space back. Bytes written by index
 * make a lost or shifted one visible, and the kernel's own list of mappings is the measure for
 * what stays behind.
 */
#include "table/LargeArray.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A block keeps its bytes whichever way it changes between malloc and
// mapped memory.
TEST(LargeBytesTest, ResizingKeepsTheBytesAcrossTheLargeSize) {
    // The sizes cross LargeBlockSize in both directions and also step between two sizes on the
    // same side of it, such as LargeBlockSize to three times that.
    const std::size_t sizes[] = {16, LargeBlockSize - 1, LargeBlockSize, 3 * LargeBlockSize,
                                 LargeBlockSize + 7, 100, 5 * LargeBlockSize, 8};
    LargeBytes block(8);
    std::size_t kept = 8;
    for (std::size_t i = 0; i < kept; ++i)
        block.Data()[i] = static_cast<char>(i * 7);
    for (const std::size_t size : sizes) {
        block.Resize(size);
        // Bytes up to the smaller of the two sizes must survive: going from 5 * LargeBlockSize to
        // 8 leaves 8 to check.
        kept = std::min(kept, size);
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(block.Data()[i], static_cast<char>(i * 7)) << size;
        for (std::size_t i = kept; i < size; ++i)
            block.Data()[i] = static_cast<char>(i * 7);
        kept = size;
    }
}

TEST(LargeArrayTest, GrowsShrinksAndCopiesWithItsRecords) {
    LargeArray<int> numbers;
    for (int i = 0; i < 1 << 20; ++i)
        numbers.push_back(i);
    numbers.resize(10);
    // Growing again must give zeros in records 10 to 19, not the numbers that stood there before
    // the shrink.
    numbers.resize(20);
    const LargeArray<int> copy(numbers);
    ASSERT_EQ(copy.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(copy[i], i < 10 ? i : 0) << i;
    LargeArray<int> moved(std::move(numbers));
    EXPECT_EQ(moved.size(), 20u);
    EXPECT_TRUE(numbers.empty());
}

std::size_t MappingCount() {
    std::ifstream maps("/proc/self/maps");
    std::size_t lines = 0;
    for (std::string line; std::getline(maps, line);)
        ++lines;
    return lines;
}

// A block of any size goes back whole: nothing of its mapping stays behind,
// however often blocks come and go.
TEST(LargeBytesTest, FreeingLeavesNoMappingBehind) {
    { LargeBytes warmUp(LargeBlockSize + 1); }
    // Counted after one block has come and gone, so that lasting mappings set up by the first use
    // are not taken for a leak.
    const std::size_t before = MappingCount();
    for (std::size_t i = 0; i < 200; ++i) {
        LargeBytes block(LargeBlockSize + i * 4099 + 1);
        block.Data()[0] = 1;
        block.Resize(3 * LargeBlockSize + i * 7);
    }
    EXPECT_EQ(MappingCount(), before);
}

} // namespace
