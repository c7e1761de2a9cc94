#include "memory/LargeArray.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A block keeps its bytes whichever way it changes between malloc and
// mapped memory.
TEST(LargeBytesTest, ResizingKeepsTheBytesAcrossTheLargeSize) {
    const std::size_t sizes[] = {16,
                                 LargeBlockSize - 1,
                                 LargeBlockSize,
                                 3 * LargeBlockSize,
                                 LargeBlockSize + 7,
                                 100,
                                 5 * LargeBlockSize,
                                 8};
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

// A big block that grows keeps its place, so it is never copied nor held
// twice: growing a table's text store by one text costs that text alone.
TEST(LargeBytesTest, ALargeBlockGrowsWhereItLies) {
    LargeBytes block(LargeBlockSize);
    const char *const start = block.Data();
    block.Data()[0] = 'a';
    for (std::size_t size = 2 * LargeBlockSize; size <= LargeBlockReach; size *= 4) {
        block.Resize(size);
        ASSERT_EQ(block.Data(), start) << size;
        // The last byte is usable without touching any of the others.
        block.Data()[size - 1] = 'z';
        ASSERT_EQ(block.Data()[0], 'a');
    }
}

TEST(LargeArrayTest, GrowsShrinksAndCopiesWithItsRecords) {
    LargeArray<int> numbers;
    for (int i = 0; i < 1 << 20; ++i)
        numbers.push_back(i);
    numbers.resize(10);
    // Elements 10 to 19 must come back as zero, not as the numbers dropped by the shrink just
    // before.
    numbers.resize(20);
    const LargeArray<int> copy(numbers);
    ASSERT_EQ(copy.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(copy[i], i < 10 ? i : 0) << i;
    LargeArray<int> moved(std::move(numbers));
    EXPECT_EQ(moved.size(), 20u);
    EXPECT_TRUE(numbers.empty());
}

bool IsMapped(const char *address) {
    const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // mincore wants a page-aligned address and fails if the page is unmapped. Whether the page is
    // resident does not matter here.
    const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(address) / pageSize * pageSize;
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void *>(page), 1, &resident) == 0;
}

bool IsResident(const char *address) {
    const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(address) / pageSize * pageSize;
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void *>(page), 1, &resident) == 0 && (resident & 1) != 0;
}

// A file's bytes read once from front to back go back to the system behind
// the reading, whole huge pages at a time; the rest stays as it was.
TEST(LargeBytesTest, ReleasedPagesGoBackAndTheRestStays) {
    constexpr std::size_t Huge = std::size_t{2} << 20;
    LargeBytes block(4 * Huge);
    std::fill_n(block.Data(), 4 * Huge, 'x');
    block.Release(Huge / 2, 3 * Huge + 5);
    EXPECT_FALSE(IsResident(block.Data() + Huge));
    EXPECT_FALSE(IsResident(block.Data() + 3 * Huge - 1));
    EXPECT_EQ(block.Data()[Huge], '\0');
    EXPECT_EQ(block.Data()[Huge - 1], 'x');
    EXPECT_EQ(block.Data()[3 * Huge], 'x');
    EXPECT_EQ(block.Data()[4 * Huge - 1], 'x');
}

// A block of any size goes back whole: nothing of the mapping that placed it
// on a huge-page boundary stays behind after it.
TEST(LargeBytesTest, FreeingLeavesNoMappingBehind) {
    for (const std::size_t size :
         {LargeBlockSize + 1, LargeBlockSize + 4099, 3 * LargeBlockSize - 5}) {
        const char *start;
        {
            const LargeBytes block(size);
            start = block.Data();
            ASSERT_TRUE(IsMapped(start + size - 1));
        }
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        EXPECT_FALSE(IsMapped(start)) << size;
        EXPECT_FALSE(IsMapped(start + (size + pageSize - 1) / pageSize * pageSize)) << size;
    }
}

} // namespace
