#include "files/RowText.h"

#include <algorithm>

namespace {

constexpr char Delimiter = ',';
constexpr char Quote = '"';

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool NeedsQuotes(std::string_view field) {
    for (char c : field)
        if (IsBlank(c) || c == Quote || c == Delimiter)
            return true;
    return false;
}

// The bytes between an opening quote at p and its closing quote, with doubled
// quotes made single; returns the position of the closing quote, or the text
// length when the quote is never closed.
size_t ReadQuotedField(std::string_view text, size_t p, std::string &field) {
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
    field.reserve(q - p - 1);
    for (size_t i = p + 1; i < q; ++i) {
        field += text[i];
        if (text[i] == Quote && i + 1 < q && text[i + 1] == Quote)
            ++i;
    }
    return q;
}

} // namespace

std::size_t FieldTextSize(std::string_view field) {
    if (!NeedsQuotes(field))
        return field.size();
    std::size_t size = field.size() + 2;
    for (char c : field)
        size += c == Quote;
    return size;
}

char *WriteFieldText(char *out, std::string_view field) {
    if (!NeedsQuotes(field))
        return std::copy(field.begin(), field.end(), out);
    *out++ = Quote;
    for (char c : field) {
        *out++ = c;
        if (c == Quote)
            *out++ = Quote;
    }
    *out++ = Quote;
    return out;
}

void AppendRowText(std::string &out, std::span<const std::string> fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += Delimiter;
        const std::size_t start = out.size();
        out.resize(start + FieldTextSize(fields[i]));
        WriteFieldText(out.data() + start, fields[i]);
    }
}

std::string JoinRowText(std::span<const std::string> fields) {
    std::string out;
    AppendRowText(out, fields);
    return out;
}

void SplitRowText(std::string_view text, bool strict, FieldList &fields) {
    fields.clear();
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
                fields.emplace_back();
        } else if (text[p] == Quote) {
            std::string &field = fields.emplace_back();
            p = ReadQuotedField(text, p, field) + 1;
        } else {
            size_t q = p;
            while (q < length && text[q] != Delimiter && (strict || !IsBlank(text[q])))
                ++q;
            fields.emplace_back(text.substr(p, q - p));
            p = q;
        }
        p = skipBlanks(p);
        first = false;
    }
}
