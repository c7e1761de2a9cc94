#pragma once

// Names for the cases of a parameterised test. Left to itself GoogleTest
// names a case by its index, which moves when a case is added, and prints a
// case it cannot print as the bytes of the object, pointers included, which
// differ from build to build. These name every case by what it is, the same
// in every build, so that `ctest -R` and a failure in the log point at it.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/Utf8.h"

namespace case_name_detail {

inline std::string Hex(unsigned value, int digits) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = HexDigits[value & 15];
    return text;
}

inline bool IsLetterOrDigit(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

// The word for one byte that may not stand in a test name.
inline std::string ByteWord(unsigned char byte) {
    static constexpr std::pair<char, const char *> Words[] = {
        {' ', "Space"},   {'\t', "Tab"},      {'\n', "Lf"},         {'\r', "Cr"},
        {'\0', "Nul"},    {',', "Comma"},     {'.', "Point"},       {'-', "Minus"},
        {'+', "Plus"},    {'"', "Quote"},     {'\'', "Apostrophe"}, {'$', "Dollar"},
        {'%', "Percent"}, {'&', "Ampersand"}, {'_', "Underscore"}};
    for (const auto &[known, word] : Words)
        if (static_cast<unsigned char>(known) == byte)
            return word;
    return "x" + Hex(byte, 2);
}

} // namespace case_name_detail

// A text as a test name. Letters and digits stay; every other piece is a word
// between underscores: a comma "Comma", a character beyond ASCII its code
// point ("U5186"), any other byte its value ("x7F"), a run of eight or more
// of one byte its count ("0Times254"). The empty text is "Empty".
inline std::string SpelledName(std::string_view text) {
    using namespace case_name_detail;
    if (text.empty())
        return "Empty";
    std::vector<std::string> pieces;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t run = 1;
        while (at + run < text.size() && text[at + run] == text[at])
            ++run;
        if (run >= 8) {
            const std::string word =
                IsLetterOrDigit(byte) ? std::string(1, text[at]) : ByteWord(byte);
            pieces.push_back(word + "Times" + std::to_string(run));
            at += run;
            inWord = false;
        } else if (IsLetterOrDigit(byte)) {
            if (!inWord)
                pieces.emplace_back();
            pieces.back() += text[at++];
            inWord = true;
        } else if (const std::size_t length = Utf8SequenceLength(text, at); length > 1) {
            const auto codePoint = static_cast<unsigned>(Utf8CodePoint(text, at, length));
            pieces.push_back("U" + Hex(codePoint, codePoint > 0xFFFF ? 5 : 4));
            at += length;
            inWord = false;
        } else {
            pieces.push_back(ByteWord(byte));
            ++at;
            inWord = false;
        }
    }
    std::string name;
    for (const std::string &piece : pieces)
        name += (name.empty() ? "" : "_") + piece;
    return name;
}

// A double as a test name: its shortest text that reads back the same,
// spelled ("0_Point_1", "Minus_inf", "1e_Plus_17").
inline std::string NumberName(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return SpelledName(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

// Name generators for INSTANTIATE_TEST_SUITE_P: a case by its own Name
// member, and a case that is a text by its spelling.
inline constexpr auto ByCaseName = [](const auto &info) { return std::string(info.param.Name); };
inline constexpr auto ByText = [](const auto &info) { return SpelledName(info.param); };
