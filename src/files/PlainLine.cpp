#include "files/PlainLine.h"

#include "files/FieldBytes.h"

namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

std::optional<PlainLine> SplitPlainLine(const char *text, std::size_t length,
                                        std::span<FieldRun> runs) {
    InPlaceSplit split{0, true};
    if (length == 0 || IsLineBreak(text[0]))
        return PlainLine{0, split};
    std::size_t p = 0;
    for (;;) {
        FieldRun run;
        // Past the field's bytes, and past its closing quote.
        std::size_t after;
        if (p < length && text[p] == FieldQuote) {
            bool quotedBytes = false;
            std::size_t q = p + 1;
            for (;;) {
                q = NextNonFieldByte(text, q, length);
                if (q < length && text[q] == FieldQuote)
                    break;
                // A quote that the line does not close takes the rest of it.
                if (q == length || IsLineBreak(text[q]))
                    return std::nullopt;
                quotedBytes = true;
                ++q;
            }
            run = {p + 1, q - p - 1};
            // A field quoted without need is written bare by a save.
            split.IsJoinedText = split.IsJoinedText && quotedBytes;
            after = q + 1;
        } else {
            after = NextNonFieldByte(text, p, length);
            run = {p, after - p};
        }
        if (split.Fields < runs.size())
            runs[split.Fields] = run;
        ++split.Fields;
        // The delimiter first, which follows all fields of a line but one.
        if (after < length && text[after] == FieldDelimiter) {
            p = after + 1;
            continue;
        }
        if (after == length || IsLineBreak(text[after]))
            return PlainLine{after, split};
        // A blank, a quote inside a bare field, or text right after a
        // closing quote: a second quote there, which would be made single by
        // moving the bytes, among it.
        return std::nullopt;
    }
}
