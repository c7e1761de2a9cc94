// The plain decimal fast path of the number reader against the whole rule,
// on random texts of every shape and on the figures a holdings table holds.
#include "numbers/PlainDecimal.h"
#include "numbers/ReadNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "CaseName.h"
#include "ExtendedPrinting.h"
#include "FastPathCases.h"
#include "RandomCases.h"

namespace {

class Texts : RandomCases {
  public:
    explicit Texts(unsigned seed) : RandomCases(seed) {}

    std::string Next() {
        switch (NextKind(6)) {
        case 0: // digits around a point, with blanks and a sign
            return Blanks() + Sign() + Digits(Uniform(0, 12)) + (Uniform(0, 3) ? "." : "") +
                   Digits(Uniform(0, 12)) + Blanks();
        case 1: // near the 19-digit limit, leading and trailing zeros included
            return Sign() + std::string(Uniform(0, 3), '0') + Digits(Uniform(15, 21)) +
                   (Uniform(0, 1) ? "." + Digits(Uniform(0, 4)) : "") +
                   std::string(Uniform(0, 3), '0');
        case 2: // ties of the extended significand and short decimals such as x.xx5
            return std::to_string(Uniform(0, 99999)) + "." + std::to_string(Uniform(0, 999)) + "5";
        case 3: // shares, prices with thousands separators stripped or not, dividends
            return std::to_string(Uniform(1, 100000)) + (Uniform(0, 1) ? ",5" : ".5");
        case 4: { // anything made of the characters a number text is made of
            static constexpr char Alphabet[] = "0123456789..+-eE, \t\n";
            std::string text;
            for (auto length = Uniform(0, 24); length > 0; --length) {
                text += Alphabet[Uniform(0, sizeof Alphabet - 2)];
            }
            return text;
        }
        default: // exponent forms, which only the whole rule reads
            return Digits(Uniform(1, 8)) + "." + Digits(Uniform(0, 8)) + "e" +
                   std::to_string(Uniform(-30, 30));
        }
    }

  private:
    std::string Sign() {
        static constexpr const char *Signs[] = {"", "", "-", "+"};
        return Signs[Uniform(0, 3)];
    }
    // Trimming takes every byte up to the space, the NUL byte included.
    std::string Blanks() {
        static const std::string Blanks[] = {"",     "", " ", "\t", "\r\n", std::string(1, '\0'),
                                             "\x1f "};
        return Blanks[Uniform(0, std::size(Blanks) - 1)];
    }
};

TEST(PlainDecimalTest, GivesTheValueOfTheWholeRule) {
    Texts texts(21);
    long fast = 0;
    for (long i = 0; i < FastPathCaseCount(); ++i) {
        const std::string text = texts.Next();
        Extended value = 0;
        if (ReadPlainDecimal(text, value)) {
            const std::optional<Extended> expected = ReadNumberText(text);
            ASSERT_TRUE(expected) << '"' << text << '"';
            ASSERT_EQ(value, *expected) << '"' << text << '"';
            ASSERT_EQ(SignBit(value), SignBit(*expected)) << '"' << text << '"';
            ++fast;
        }
    }
    // The comparison means something only where the fast path answers.
    EXPECT_GT(fast, FastPathCaseCount() / 3);
}

class PlainDecimalAcceptsTest : public testing::TestWithParam<std::string> {};

TEST_P(PlainDecimalAcceptsTest, TheTablesFiguresTakeTheFastPath) {
    Extended value = 0;
    ASSERT_TRUE(ReadPlainDecimal(GetParam(), value));
    EXPECT_EQ(value, ReadNumberText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainDecimalAcceptsTest,
                         testing::Values("100", "1234.5", "12.5", " 12.5 ", "-0", "0.00", "5.",
                                         ".5", "9999999999999999999", "0.000000000000000001",
                                         "100000", "45.8", "-3.14"),
                         ByText);

class PlainDecimalDeclinesTest : public testing::TestWithParam<std::string> {};

TEST_P(PlainDecimalDeclinesTest, LeavesOtherTextsToTheWholeRule) {
    Extended value = 42;
    EXPECT_FALSE(ReadPlainDecimal(GetParam(), value));
    EXPECT_EQ(value, 42);
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainDecimalDeclinesTest,
                         testing::Values("", " ", ".", "-", "+.", "1,234.5", "1e3", "1E-6", "inf",
                                         "nan", "1 000", "5.5.5", "--1", "10000000000000000000",
                                         "1.0000000000000000000", "12円"),
                         ByText);

} // namespace
