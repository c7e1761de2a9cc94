#include "files/RowText.h"

#include <algorithm>
#include <array>

#include "files/LineData.h"

namespace {

constexpr char Delimiter = FieldDelimiter;
constexpr char Quote = FieldQuote;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The bytes between an opening quote at p and its closing quote, with doubled
// quotes made single; returns the position of the closing quote, or the text
// length when the quote is never closed.
size_t ClosingQuote(std::string_view text, size_t p) {
    const size_t length = text.size();
    size_t q = p + 1;
    while (q < length) {
        if (text[q] == Quote) {
            if (q + 1 == length || text[q + 1] != Quote)
                break;
            q += 2;
        } else {
            ++q;
        }
    }
    return q;
}

// The field between an opening quote at p and its closing quote at q, with
// doubled quotes made single.
void UnquoteInto(std::string_view text, size_t p, size_t q, std::string &field) {
    field.reserve(q - p - 1);
    for (size_t i = p + 1; i < q; ++i) {
        field += text[i];
        if (text[i] == Quote && i + 1 < q && text[i + 1] == Quote)
            ++i;
    }
}

// What a byte means to the walk over a row text.
enum ByteKind : unsigned char { OrdinaryByte = 0, DelimiterByte = 1, BlankByte = 2, QuoteByte = 4 };

constexpr std::array<unsigned char, 256> ByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int byte = 0; byte <= 32; ++byte)
        kinds[byte] = BlankByte;
    kinds[static_cast<unsigned char>(Delimiter)] = DelimiterByte;
    kinds[static_cast<unsigned char>(Quote)] = QuoteByte;
    return kinds;
}();

// Cuts text into fields: plain(p, q, holdsQuote) for the field text[p..q),
// which holds a quote character somewhere after its first byte or not,
// quoted(p, q) for one between an opening quote at p and its closing quote
// at q (the text length when the quote is never closed), empty() for the
// empty field after a last delimiter. Strict mode splits at delimiters only
// and keeps blanks; normal mode also drops and splits at blanks.
template <typename Plain, typename Quoted, typename Empty>
void WalkFields(std::string_view text, bool strict, Plain plain, Quoted quoted, Empty empty) {
    const size_t length = text.size();
    auto skipBlanks = [&](size_t p) {
        if (!strict)
            while (p < length && IsBlank(text[p]))
                ++p;
        return p;
    };
    size_t p = 0;
    bool first = true;
    while (p < length) {
        if (!first && text[p] == Delimiter)
            ++p;
        p = skipBlanks(p);
        if (p >= length) {
            if (!first)
                empty();
        } else if (text[p] == Quote) {
            const size_t q = ClosingQuote(text, p);
            quoted(p, q);
            p = q + 1;
        } else {
            // One look-up a byte tells both where the field ends and whether
            // it holds a quote.
            const unsigned char ends = strict ? DelimiterByte : DelimiterByte | BlankByte;
            unsigned char seen = OrdinaryByte;
            size_t q = p;
            for (; q < length; ++q) {
                const unsigned char kind = ByteKinds[static_cast<unsigned char>(text[q])];
                if (kind & ends)
                    break;
                seen |= kind;
            }
            plain(p, q, (seen & QuoteByte) != 0);
            p = q;
        }
        p = skipBlanks(p);
        first = false;
    }
}

} // namespace

bool FieldHoldsQuotedBytes(std::string_view field) {
    // No early exit: fields are short, and a loop without one runs on whole
    // vectors of bytes.
    bool needs = false;
    for (char c : field)
        needs |= IsBlank(c) | (c == Quote) | (c == Delimiter);
    return needs;
}

std::string JoinRowText(std::span<const std::string> fields, FieldPlace firstField) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += Delimiter;
        PutFieldText(fields[i], i == 0 ? firstField : FieldPlace::Elsewhere,
                     [&](auto piece) { out += piece; });
    }
    return out;
}

void SplitRowText(std::string_view text, bool strict, FieldList &fields) {
    fields.clear();
    WalkFields(
        text, strict, [&](size_t p, size_t q, bool) { fields.emplace_back(text.substr(p, q - p)); },
        [&](size_t p, size_t q) { UnquoteInto(text, p, q, fields.emplace_back()); },
        [&] { fields.emplace_back(); });
}

InPlaceSplit SplitRowTextInPlace(char *text, std::size_t length, std::span<FieldRun> runs,
                                 FieldPlace firstField) {
    InPlaceSplit split{0, true};
    // Where the next field must begin for the text to be its fields joined:
    // right after one delimiter, with no blank anywhere outside quotes.
    std::size_t joinedStart = 0;
    const auto add = [&](std::size_t offset, std::size_t size, std::size_t start, std::size_t end,
                         bool writtenAsItStood) {
        if (split.Fields < runs.size())
            runs[split.Fields] = {offset, size};
        split.IsJoinedText = split.IsJoinedText && writtenAsItStood && start == joinedStart &&
                             (start == 0 || text[start - 1] == Delimiter);
        joinedStart = end + 1;
        ++split.Fields;
    };
    // At the file's start a mark would make a save quote a bare field too.
    const auto startsFile = [&] {
        return split.Fields == 0 && firstField == FieldPlace::FileStart;
    };
    // Unquoting only ever moves a byte back, over bytes already read.
    WalkFields(
        {text, length}, false,
        [&](size_t p, size_t q, bool holdsQuote) {
            // A bare field holds no blank and no delimiter: a save quotes it
            // only for a quote inside it, or a mark at the file's start.
            const bool marked = startsFile() && StartsWithByteOrderMark({text + p, q - p});
            add(p, q - p, p, q, !holdsQuote && !marked);
        },
        [&](size_t p, size_t q) {
            std::size_t out = p + 1;
            bool quotedBytes = false;
            for (std::size_t i = p + 1; i < q; ++i) {
                quotedBytes |= IsBlank(text[i]) | (text[i] == Delimiter) | (text[i] == Quote);
                text[out++] = text[i];
                if (text[i] == Quote && i + 1 < q && text[i + 1] == Quote)
                    ++i;
            }
            const std::size_t size = out - (p + 1);
            const bool marked = startsFile() && StartsWithByteOrderMark({text + p + 1, size});
            // A quote left open is closed by a save, and a field quoted
            // without need is written bare.
            add(p + 1, size, p, q + 1, q < length && (quotedBytes || marked));
        },
        [&] { add(0, 0, length, length, true); });
    // No fields join to the empty text, which blanks alone are not.
    split.IsJoinedText =
        split.IsJoinedText && (split.Fields == 0 ? length == 0 : joinedStart == length + 1);
    return split;
}
