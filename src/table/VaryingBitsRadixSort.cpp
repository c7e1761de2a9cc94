#include "table/VaryingBitsRadixSort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "table/IntSlots.h"

namespace {

// Digits of up to 11 bits: their counts and the places they are dealt to
// stay in the caches, and a key that differs in 22 bits or fewer takes two
// passes.
constexpr int MaxDigitBits = 11;

// The stretch of key bits from the lowest to the highest that differ between
// the entries, and how many bits the highest position takes.
struct Spread {
    int LowestBit = 0;
    int Bits = 0;
    int PositionBits = 0;
};

Spread SpreadOf(std::span<const PackedSortEntry> entries) {
    PackedSortEntry inAll = ~PackedSortEntry{0};
    PackedSortEntry inAny = 0;
    int highest = 0;
    for (const PackedSortEntry entry : entries) {
        inAll &= entry;
        inAny |= entry;
        highest = std::max(highest, RowOf(entry));
    }
    const PackedSortEntry differing = (inAll ^ inAny) >> PackedKeyShift;
    const auto low = static_cast<std::uint64_t>(differing);
    const auto high = static_cast<std::uint64_t>(differing >> 64);
    Spread spread;
    spread.PositionBits = std::bit_width(static_cast<unsigned>(highest));
    if (differing == 0)
        return spread;
    spread.LowestBit = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high);
    const int highestBit = high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
    spread.Bits = highestBit - spread.LowestBit + 1;
    return spread;
}

} // namespace

bool OrderByVaryingKeyBits(std::span<PackedSortEntry> entries) {
    const Spread spread = SpreadOf(entries);
    const int shift = spread.PositionBits;
    if (spread.Bits + shift > 64)
        return false;
    const int passes = (spread.Bits + MaxDigitBits - 1) / MaxDigitBits;
    const int digitBits = passes == 0 ? 0 : (spread.Bits + passes - 1) / passes;
    const std::size_t digits = std::size_t{1} << digitBits;
    const std::size_t n = entries.size();
    auto *const memory = reinterpret_cast<unsigned char *>(entries.data());
    WordSlots from(memory, n);
    WordSlots to(memory + n * sizeof(std::uint64_t), n);

    // Each narrowed word is written over the front of the entry list, behind
    // the entry being read: the differing stretch of the key above the
    // position.
    const PackedSortEntry keyMask = (PackedSortEntry{1} << spread.Bits) - 1;
    const std::uint64_t digitMask = digits - 1;
    std::vector<std::size_t> counts(passes * digits);
    for (std::size_t i = 0; i < n; ++i) {
        const PackedSortEntry entry = entries[i];
        const auto key =
            static_cast<std::uint64_t>((entry >> (PackedKeyShift + spread.LowestBit)) & keyMask);
        for (int pass = 0; pass < passes; ++pass)
            ++counts[pass * digits + ((key >> (digitBits * pass)) & digitMask)];
        from.Set(i, key << shift | static_cast<std::uint64_t>(RowOf(entry)));
    }

    // Each pass deals the words out by one digit, the highest digit first,
    // keeping the order of words with the same digit: after the pass over the
    // highest digit the keys run largest first and equal keys in their old
    // order.
    std::vector<std::size_t> next(digits);
    for (int pass = 0; pass < passes; ++pass) {
        std::size_t start = 0;
        for (std::size_t digit = digits; digit-- > 0;) {
            next[digit] = start;
            start += counts[pass * digits + digit];
        }
        const int digitShift = shift + digitBits * pass;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t word = from.Get(i);
            to.Set(next[(word >> digitShift) & digitMask]++, word);
        }
        std::swap(from, to);
    }

    // A position slot lies at or before the word it comes from.
    IntSlots order(memory, n);
    const std::uint64_t positionMask = (std::uint64_t{1} << shift) - 1;
    for (std::size_t i = 0; i < n; ++i)
        order.Set(i, static_cast<int>(from.Get(i) & positionMask));
    return true;
}
