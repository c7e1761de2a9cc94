#include "ui/grid/ColumnFit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t UncachedTextBytes = 64 * 1024;

// How each byte counts for a text's width: as itself, or every ASCII digit
// as a zero.
struct ByteMap {
    explicit ByteMap(bool digitsAsZero) : DigitsAsZero(digitsAsZero) {
        for (int byte = 0; byte < 256; ++byte)
            To[byte] = static_cast<char>(digitsAsZero && byte >= '1' && byte <= '9' ? '0' : byte);
    }
    char operator()(char c) const { return To[static_cast<unsigned char>(c)]; }

    // Up to eight bytes as a word, the bytes beyond them zero. Each count
    // has a copy of its own size, which the compiler makes a few moves.
    std::uint64_t Word(const char *bytes, std::size_t count) const {
        return Mapped(Load(bytes, count, std::make_index_sequence<8>()));
    }
    template <std::size_t... Less>
    static std::uint64_t Load(const char *bytes, std::size_t count, std::index_sequence<Less...>) {
        std::uint64_t word = 0;
        count = std::min<std::size_t>(count, 8);
        ((count == Less + 1 ? static_cast<void>(std::memcpy(&word, bytes, Less + 1))
                            : static_cast<void>(0)),
         ...);
        return word;
    }
    std::uint64_t Word8(const char *bytes) const { return Word(bytes, 8); }

    std::uint64_t Mapped(std::uint64_t word) const {
        if (!DigitsAsZero)
            return word;
        // A byte is a digit where it is 0x30 to 0x39; clearing its low four
        // bits makes it a zero.
        constexpr std::uint64_t Ones = 0x0101010101010101;
        const std::uint64_t offset = word ^ (0x30 * Ones);
        const std::uint64_t tenOrMore = ((offset & (0x7F * Ones)) | (0x80 * Ones)) - 10 * Ones;
        const std::uint64_t digits = ~(offset | tenOrMore) & (0x80 * Ones);
        return word & ~((digits >> 7) * 0x0F);
    }

    bool DigitsAsZero;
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

bool SameUnderMap(const ByteMap &map, std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    const std::size_t size = a.size();
    // A short text byte by byte: most bytes are alike, or digits in both.
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i] && map(a[i]) != map(b[i]))
                return false;
        return true;
    }
    // Whole words, and the last eight bytes, which may overlap the words.
    for (std::size_t i = 0; i + 8 < size; i += 8)
        if (map.Word8(a.data() + i) != map.Word8(b.data() + i))
            return false;
    return map.Word8(a.data() + size - 8) == map.Word8(b.data() + size - 8);
}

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

// The widths measured so far, each distinct key once, and the widest of
// each column.
class ColumnWidths {
  public:
    ColumnWidths(const TextWidthMeasure &measure, bool digitsAsZero, int least)
        : measure_(measure), map_(digitsAsZero) {
        widest_.fill(least);
    }

    // Measures the text, or finds what a text of the same key measured;
    // above is the key of the column's cell above, which neighbouring rows
    // mostly share (numbers of one length) and which then needs no look-up.
    void Take(int col, std::string_view text, const std::string *&above) {
        // A text longer than a cell ever lays out is measured where it lies:
        // as a key it would be copied, and it may be megabytes long.
        if (text.size() > UncachedTextBytes) {
            widest_[col] = std::max(widest_[col], measure_(text));
            return;
        }
        const WidthKey key{text, map_};
        if (above && SameKey(key, *above))
            return;
        auto entry = widths_.find(key);
        if (entry == widths_.end())
            entry = widths_.emplace(key.Kept(), measure_(text)).first;
        widest_[col] = std::max(widest_[col], entry->second);
        above = &entry->first;
    }

    ColumnWidthList Fitted() const {
        ColumnWidthList fitted{};
        for (int col = 0; col < ColCount; ++col)
            fitted[col] = widest_[col] + 10;
        return fitted;
    }

  private:
    const TextWidthMeasure &measure_;
    const ByteMap map_;
    std::unordered_map<std::string, int, KeyHash, KeyEqual> widths_;
    std::array<int, ColCount> widest_;
};

// The texts of one column that can still be its widest: no text is narrower
// than the greatest least width seen, so a text whose most lies below it
// cannot be the widest. Texts whose width is known exactly need one of them
// measured; the others are kept until the walk has seen the whole column.
class WidestCandidates {
  public:
    void Consider(std::string_view text, const WidthBounds &bounds) {
        if (bounds.Most < floor_ || (bounds.Least == bounds.Most && bounds.Most == exact_))
            return;
        floor_ = std::max(floor_, bounds.Least);
        if (bounds.Least == bounds.Most) {
            exact_ = bounds.Most;
            exactText_ = text;
            return;
        }
        open_.push_back({text, bounds.Most});
        // Dropping what the floor has passed, once the list has doubled,
        // keeps the walk linear.
        if (open_.size() >= pruneAt_) {
            Prune();
            pruneAt_ = std::max<std::size_t>(64, 2 * open_.size());
        }
    }

    template <typename Take> void ForEach(Take take) {
        Prune();
        if (exact_ >= floor_ && exact_ != NoExact)
            take(exactText_);
        for (const Open &open : open_)
            take(open.Text);
    }

  private:
    struct Open {
        std::string_view Text;
        std::int64_t Most;
    };
    static constexpr std::int64_t NoExact = std::numeric_limits<std::int64_t>::min();

    void Prune() {
        std::erase_if(open_, [this](const Open &open) { return open.Most < floor_; });
    }

    std::int64_t floor_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t exact_ = NoExact;
    std::string_view exactText_;
    std::vector<Open> open_;
    std::size_t pruneAt_ = 64;
};

// The bounds of the texts seen lately: a table names a few thousand
// companies many times over, and finding a text here costs less than
// finding its bounds again. Each text has one place, by a hash of its length
// and its first and last bytes, and takes it from the text before; there
// are places for a few times as many texts as the table has rows, up to
// some tens of thousands.
class RecentBounds {
  public:
    RecentBounds(const TextWidthBounds &bounds, const ByteMap &map, int rows)
        : bounds_(bounds), map_(map), placeBits_(PlaceBitsFor(rows)),
          entries_(std::size_t{1} << placeBits_) {}

    WidthBounds Of(std::string_view text) {
        Entry &entry = entries_[Place(text)];
        if (entry.Text.data() == nullptr || !SameUnderMap(map_, entry.Text, text))
            entry = {text, bounds_.Of(text)};
        return entry.Bounds;
    }

  private:
    static int PlaceBitsFor(int rows) {
        int bits = 8;
        while (bits < 16 && (std::int64_t{1} << bits) < 4 * std::int64_t{rows})
            ++bits;
        return bits;
    }
    struct Entry {
        std::string_view Text;
        WidthBounds Bounds;
    };

    std::size_t Place(std::string_view text) const {
        const std::uint64_t head = map_.Word(text.data(), text.size());
        const std::uint64_t tail =
            text.size() > 8 ? map_.Word(text.data() + text.size() - 8, 8) : 0;
        const std::uint64_t h =
            (head * 0x9E3779B97F4A7C15) ^ (tail * 0xC2B2AE3D27D4EB4F) ^ (text.size() << 1);
        return static_cast<std::size_t>((h * 0x165667B19E3779F9) >> (64 - placeBits_));
    }

    const TextWidthBounds &bounds_;
    const ByteMap &map_;
    const int placeBits_;
    std::vector<Entry> entries_;
};

void FitMeasuringEveryText(const HoldingsTable &table, ColumnWidths &widths) {
    // One walk down the table for all columns, each with the kept key of its
    // cell above.
    std::array<const std::string *, ColCount> above{};
    table.ForEachRow([&](int, const HoldingsTable::RowTexts &texts) {
        for (int col = 0; col < ColCount; ++col)
            if (!texts[col].empty())
                widths.Take(col, texts[col], above[col]);
    });
}

// Below this many rows, laying out each distinct text costs less than the
// characters and pairs that the bounds are found from, and finding whether
// the bounds are the same for all digits costs more than it saves.
constexpr int RowsWorthBounds = 1000;

void FitMeasuringCandidates(const HoldingsTable &table, ColumnWidths &widths,
                            const TextWidthBounds &bounds) {
    // Where digits make no difference to the bounds, texts equal but for
    // their digits (row numbers, codes, amounts) have their bounds found
    // once: the one found first stands for the others.
    const ByteMap map(bounds.SameForDigits && bounds.SameForDigits());
    std::array<WidestCandidates, ColCount> candidates;
    RecentBounds recent(bounds, map, table.RowCount());
    // A cell like the one above it has its bounds, and where they are exact
    // its width too.
    std::array<std::string_view, ColCount> above{};
    std::array<bool, ColCount> aboveExact{};
    table.ForEachRow([&](int, const HoldingsTable::RowTexts &texts) {
        for (int col = 0; col < ColCount; ++col) {
            const std::string_view text = texts[col];
            if (text.empty() ||
                (aboveExact[col] ? SameUnderMap(map, text, above[col]) : text == above[col]))
                continue;
            above[col] = text;
            const WidthBounds textBounds = recent.Of(text);
            aboveExact[col] = textBounds.Least == textBounds.Most;
            candidates[col].Consider(text, textBounds);
        }
    });
    for (int col = 0; col < ColCount; ++col) {
        const std::string *keyAbove = nullptr;
        candidates[col].ForEach([&](std::string_view text) { widths.Take(col, text, keyAbove); });
    }
}

} // namespace

ColumnWidthList FitColumnWidths(const HoldingsTable &table, const TextWidthMeasure &measure,
                                int leastWidth, const FontFacts &font) {
    // Measuring in the display's font is the slow part. Bounds found without
    // laying a text out leave only the few texts that can be the widest, each
    // measured as it is. Without them, equal texts (share counts, prices,
    // calculated values) are common, and where the font draws digits alike so
    // are texts equal but for their digits (row numbers, codes, amounts):
    // each is measured once.
    if (font.Bounds && table.RowCount() >= RowsWorthBounds) {
        ColumnWidths widths(measure, false, leastWidth);
        FitMeasuringCandidates(table, widths, font.Bounds);
        return widths.Fitted();
    }
    ColumnWidths widths(measure, font.DigitsAlike && font.DigitsAlike(), leastWidth);
    FitMeasuringEveryText(table, widths);
    return widths.Fitted();
}
