#include "files/FieldBytes.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::size_t ByteByByte(const std::string &text, std::size_t p) {
    while (p < text.size() && IsFieldByte(text[p]))
        ++p;
    return p;
}

// Every byte value at every place of the words and of the tail after them,
// among field bytes of both halves of the byte range.
TEST(NextNonFieldByteTest, FindsEveryByteThatEndsOrQuotesAField) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        for (std::size_t length = 1; length <= 20; ++length)
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, value % 2 ? 'x' : '\xE6');
                text[at] = byte;
                for (std::size_t from = 0; from <= at; ++from)
                    ASSERT_EQ(NextNonFieldByte(text.data(), from, length), ByteByByte(text, from))
                        << "byte " << value << " at " << at << " of " << length << " from " << from;
            }
    }
}

// Several such bytes in a word, the field bytes just above the blanks and
// below the delimiter among them, which the scan looks at twice.
TEST(NextNonFieldByteTest, FindsTheFirstOfMany) {
    static const char alphabet[] = {'a', '!',  '#', '%', '+',  '-',
                                    ' ', '\0', '"', ',', '\n', '\xFF'};
    std::mt19937 random(20270101);
    for (int round = 0; round < 200000; ++round) {
        std::string text(random() % 30, ' ');
        for (char &c : text)
            c = alphabet[random() % sizeof alphabet];
        const std::size_t from = random() % (text.size() + 1);
        ASSERT_EQ(NextNonFieldByte(text.data(), from, text.size()), ByteByByte(text, from))
            << testing::PrintToString(text) << " from " << from;
    }
}

} // namespace
