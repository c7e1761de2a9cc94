// The radix sort of a sort's list against sorting the packed entries
// themselves, on random lists of the key texts a holdings table holds.
#include "table/VaryingBitsRadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "FastPathCases.h"
#include "RandomCases.h"
#include "table/IntSlots.h"

namespace {

class KeyLists : RandomCases {
  public:
    explicit KeyLists(unsigned seed) : RandomCases(seed) {}

    // Entries in ascending positions, each key from the kind of text the
    // list is made of; a few lists are long, and some lie far down a table
    // of the biggest size a position takes.
    std::vector<PackedSortEntry> Next() {
        const unsigned kind = NextKind(8);
        const long long count = Uniform(0, 19) == 0 ? Uniform(1000, 20000) : Uniform(0, 120);
        long long position = Uniform(0, 3) == 0 ? Uniform(0, INT_MAX - 2 * count) : 1;
        const long long step = Uniform(0, 1) == 0 ? 1 : 2;
        std::vector<PackedSortEntry> entries;
        for (long long i = 0; i < count; ++i, position += Uniform(1, step))
            entries.push_back(PackSortEntry(SortKey(Text(kind)), static_cast<int>(position)));
        return entries;
    }

    // A calculated column of a table with the given number of data rows.
    std::vector<PackedSortEntry> Dividends(int rows) {
        std::vector<PackedSortEntry> entries;
        for (int row = 1; row <= rows; ++row)
            entries.push_back(PackSortEntry(SortKey(Text(1)), row));
        return entries;
    }

  private:
    std::string Text(unsigned kind) {
        static const std::string Few[] = {"0", "-0", "", "abc", "1,200", "300", "-300"};
        switch (kind) {
        case 0: // many equal keys
            return Few[Uniform(0, std::size(Few) - 1)];
        case 1: // shares times dividends, as a calculation writes them
            return std::to_string(100 * Uniform(1, 17) * Uniform(0, 96)) +
                   (Uniform(0, 1) ? ".5" : "");
        case 2: // few equal keys: long decimals
            return Digits(Uniform(1, 8)) + "." + Digits(Uniform(1, 12));
        case 3: // negatives, zeros of both signs and infinities among them
            return std::string(Uniform(0, 1) ? "-" : "") + (Uniform(0, 4) == 0 ? "inf"
                                                            : Uniform(0, 3) == 0
                                                                ? "0"
                                                                : Digits(Uniform(1, 4)));
        case 4: // thousands separators
            return std::to_string(Uniform(1, 999)) + "," + Digits(3) +
                   (Uniform(0, 1) ? ",000" : "");
        case 5: // empty cells and names, which sort as 0, beside a few figures
            return Uniform(0, 3) == 0 ? Digits(Uniform(1, 3)) : Uniform(0, 1) ? "" : "見本 商事";
        case 6: // tiny and huge magnitudes, 1 ulp apart
            return Few[Uniform(4, 6)] + "e" + std::to_string(Uniform(-4940, 4930)) +
                   (Uniform(0, 1) ? "" : "1");
        default: // the extended precision beyond doubles
            return "1.000000000000000000" + Digits(1);
        }
    }
};

std::vector<int> SortedPositions(std::vector<PackedSortEntry> entries) {
    std::sort(entries.begin(), entries.end(), std::greater<PackedSortEntry>());
    std::vector<int> positions;
    for (const PackedSortEntry entry : entries)
        positions.push_back(RowOf(entry));
    return positions;
}

std::vector<int> SlotOrder(const std::vector<PackedSortEntry> &entries) {
    IntSlots order(const_cast<PackedSortEntry *>(entries.data()), entries.size());
    std::vector<int> positions;
    for (std::size_t i = 0; i < entries.size(); ++i)
        positions.push_back(order.Get(i));
    return positions;
}

TEST(VaryingBitsRadixSort, GivesTheOrderOfSortingTheEntries) {
    KeyLists lists(7);
    const long count = FastPathCaseCount() / 100;
    long fast = 0;
    for (long i = 0; i < count; ++i) {
        std::vector<PackedSortEntry> entries = lists.Next();
        const std::vector<PackedSortEntry> before = entries;
        const std::vector<int> expected = SortedPositions(entries);
        if (OrderByVaryingKeyBits(entries)) {
            ASSERT_EQ(SlotOrder(entries), expected) << "list " << i;
            ++fast;
        } else {
            ASSERT_EQ(entries, before) << "list " << i;
        }
    }
    // The comparison means something only where the fast path answers.
    EXPECT_GT(fast, count / 2);
}

TEST(VaryingBitsRadixSort, GivesTheOrderOfSortingAMillionRows) {
    std::vector<PackedSortEntry> entries = KeyLists(8).Dividends(1000000);
    const std::vector<int> expected = SortedPositions(entries);
    ASSERT_TRUE(OrderByVaryingKeyBits(entries));
    EXPECT_TRUE(SlotOrder(entries) == expected);
}

// Three keys that differ in exactly the given number of low key bits, at
// positions 0, 1 and the given one.
std::vector<PackedSortEntry> Spanning(int keyBits, int lastPosition) {
    const PackedSortEntry top = PackedSortEntry{1} << (PackedKeyShift + keyBits - 1);
    std::vector<PackedSortEntry> entries;
    for (int position : {0, 1, lastPosition}) {
        const PackedSortEntry key = position == 1   ? top
                                    : position == 0 ? 0
                                                    : top | (top >> (keyBits - 1));
        entries.push_back(key | (UINT32_MAX - static_cast<std::uint32_t>(position)));
    }
    return entries;
}

TEST(VaryingBitsRadixSort, AnswersWhereKeysAndPositionsFitSixtyFourBits) {
    for (const auto &[keyBits, lastPosition] :
         {std::pair{33, INT_MAX}, {62, 3}, {48, 65535}, {1, INT_MAX}, {1, 2}}) {
        std::vector<PackedSortEntry> entries = Spanning(keyBits, lastPosition);
        const std::vector<int> expected = SortedPositions(entries);
        ASSERT_TRUE(OrderByVaryingKeyBits(entries)) << keyBits << " key bits";
        EXPECT_EQ(SlotOrder(entries), expected) << keyBits << " key bits";
    }
}

TEST(VaryingBitsRadixSort, DeclinesWhereTheyTakeMore) {
    for (const auto &[keyBits, lastPosition] :
         {std::pair{34, INT_MAX}, {63, 3}, {49, 65535}, {48, 65536}, {80, 2}}) {
        std::vector<PackedSortEntry> entries = Spanning(keyBits, lastPosition);
        const std::vector<PackedSortEntry> before = entries;
        EXPECT_FALSE(OrderByVaryingKeyBits(entries)) << keyBits << " key bits";
        EXPECT_EQ(entries, before);
    }
}

} // namespace
