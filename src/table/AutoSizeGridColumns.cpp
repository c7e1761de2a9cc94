#include "table/AutoSizeGridColumns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr std::size_t UncachedTextBytes = 64 * 1024;

// How each byte counts for a text's width: as itself, or every ASCII digit
// as a zero.
struct ByteMap {
    explicit ByteMap(bool digitsAsZero) {
        for (int byte = 0; byte < 256; ++byte)
            To[byte] = static_cast<char>(digitsAsZero && byte >= '1' && byte <= '9' ? '0' : byte);
    }
    char operator()(char c) const { return To[static_cast<unsigned char>(c)]; }
    char To[256];
};

// A cell's text as it counts for its width, looked at where it lies; only a
// text not seen before is copied, as the key it is kept under.
struct WidthKey {
    std::string_view Text;
    const ByteMap &Map;

    char At(std::size_t i) const { return Map(Text[i]); }
    std::string Kept() const {
        std::string kept(Text);
        for (char &c : kept)
            c = Map(c);
        return kept;
    }
};

bool SameKey(const WidthKey &a, std::string_view b) {
    if (a.Text.size() != b.size())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        difference |= static_cast<unsigned char>(a.At(i) ^ b[i]);
    return difference == 0;
}

// Hashes a kept key and a key that is still a cell's text alike.
struct KeyHash {
    using is_transparent = void;
    template <typename Byte> static std::size_t Hash(std::size_t size, Byte byte) {
        std::uint64_t h = 0xcbf29ce484222325;
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<unsigned char>(byte(i))) * 0x100000001b3;
        return static_cast<std::size_t>(h);
    }
    std::size_t operator()(const std::string &kept) const {
        return Hash(kept.size(), [&](std::size_t i) { return kept[i]; });
    }
    std::size_t operator()(const WidthKey &key) const {
        return Hash(key.Text.size(), [&](std::size_t i) { return key.At(i); });
    }
};

struct KeyEqual {
    using is_transparent = void;
    bool operator()(const std::string &a, const std::string &b) const { return a == b; }
    bool operator()(const WidthKey &a, const std::string &b) const { return SameKey(a, b); }
    bool operator()(const std::string &a, const WidthKey &b) const { return SameKey(b, a); }
};

} // namespace

void AutoSizeGridColumns(HoldingsTable &table, const TextWidthMeasure &measure,
                         const DigitsAlikeTest &digitsAlike) {
    // Measuring in the display's font is the slow part. Equal texts (share
    // counts, prices, calculated values) are common, and where the font draws
    // digits alike so are texts equal but for their digits (row numbers,
    // codes, amounts): each is measured once.
    const bool digitsAsZero = digitsAlike && digitsAlike();
    const ByteMap map(digitsAsZero);
    std::unordered_map<std::string, int, KeyHash, KeyEqual> widths;
    // One walk down the table for all columns, each with its own widest text
    // so far and the kept key of its cell above.
    std::array<int, ColCount> widest;
    widest.fill(table.DefaultColWidth());
    std::array<const std::string *, ColCount> above{};
    table.ForEachRow([&](int, const HoldingsTable::RowTexts &texts) {
        for (int col = 0; col < ColCount; ++col) {
            const std::string_view text = texts[col];
            if (text.empty())
                continue;
            // A text longer than a cell ever lays out is measured where it
            // lies: as a key it would be copied, and it may be megabytes long.
            if (text.size() > UncachedTextBytes) {
                widest[col] = std::max(widest[col], measure(text));
                continue;
            }
            // Neighbouring rows mostly share a key (numbers of one length),
            // which then needs no look-up.
            const WidthKey key{text, map};
            if (above[col] && SameKey(key, *above[col]))
                continue;
            auto entry = widths.find(key);
            if (entry == widths.end())
                entry = widths.emplace(key.Kept(), measure(text)).first;
            widest[col] = std::max(widest[col], entry->second);
            above[col] = &entry->first;
        }
    });
    for (int col = 0; col < ColCount; ++col)
        table.SetColWidth(col, widest[col] + 10);
}
