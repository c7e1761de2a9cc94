/*
 * Trims blanks and removes commas, working on views so that text is copied only where a string is
 * asked for or a comma has to go.
 */
#include "numbers/TextCleaning.h"
#include "numbers/NumberText.h"

std::string_view TrimmedView(std::string_view text) {
    // Where char is signed, bytes above 127, as in UTF-8 text, would be negative and pass for
    // blanks without the cast.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

std::string TrimText(std::string_view text) {
    return std::string(TrimmedView(text));
}

// view_ ends on the caller's text, on short_ or on long_. A text without commas must therefore
// outlive this object.
CommaFreeText::CommaFreeText(std::string_view text) : view_(text) {
    if (text.find(',') == std::string_view::npos) {
        return;
    }
    // The size still counts the commas, so what is left after stripping fits short_.
    if (text.size() > ShortText) {
        long_ = StripCommas(text);
        view_ = long_;
        return;
    }
    std::size_t size = 0;
    for (char c : text) {
        if (c != ',') {
            short_[size++] = c;
        }
    }
    view_ = std::string_view(short_.data(), size);
}

std::string StripCommas(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ',') {
            result += c;
        }
    }
    return result;
}
