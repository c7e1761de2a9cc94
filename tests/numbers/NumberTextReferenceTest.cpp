#include "NumberTextReference.h"

#include "numbers/DigitString.h"
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "FastPathCases.h"
#include "RandomCases.h"

namespace {

// The normal run compares this many random cases per test; set
// HARUVEST_REFERENCE_CASES (e.g. 1000000) for a long run by hand.
long CaseCount() {
    // The leading :: reaches the shared function; a plain name would find only this one, which
    // takes no arguments.
    return ::CaseCount("HARUVEST_REFERENCE_CASES", 20000);
}

class RandomDoubles : RandomCases {
  public:
    explicit RandomDoubles(unsigned seed) : RandomCases(seed) {}

    // Every kind of double the table can meet, each kind in turn.
    double Next() {
        switch (NextKind(6)) {
        case 0: // any bit pattern: every exponent, subnormals included
            return Finite(std::bit_cast<double>(Bits()));
        case 1: { // short decimals such as x.xx5 and x.x5
            const auto scale = static_cast<int>(Uniform(0, 6));
            return static_cast<double>(Uniform(0, 2000000)) / std::pow(10.0, scale);
        }
        case 2: { // dyadic values: their expansions end in 5, so lengths 18 and 22 are ties
            const auto significand = static_cast<double>(Uniform(1, (1LL << Uniform(1, 53)) - 1));
            return std::ldexp(significand, static_cast<int>(Uniform(-80, 30)));
        }
        case 3: { // a few steps around a power of ten
            static constexpr int Powers[] = {-5, -1, 0, 2, 14, 15, 16, 17, 20, 21, 251, 252, 253};
            double x = std::pow(10.0, Powers[Uniform(0, std::size(Powers) - 1)]);
            for (auto steps = Uniform(-4, 4); steps != 0; steps += steps > 0 ? -1 : 1) {
                x = std::nextafter(x, steps > 0 ? INFINITY : 0.0);
            }
            return x;
        }
        case 4: // 15 integer digits and a fraction: where the 4-then-9s rule meets N = 2
            return std::ldexp(static_cast<double>(Uniform(1, 1LL << 53)), -4) + 1e14;
        default: // results of the calculation's own arithmetic
            return static_cast<double>(Uniform(1, 100000)) /
                   static_cast<double>(Uniform(1, 100000)) * 100;
        }
    }

    bool Negative() { return (Bits() & 1) != 0; }

  private:
    static double Finite(double x) { return std::isfinite(x) ? x : 1.5; }
};

std::string Describe(double x) {
    char text[64];
    // Seventeen digits tell any two doubles apart, and %a shows the exact bits.
    std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
    return text;
}

TEST(NumberTextReferenceTest, ExactDigitsMatchTheBigIntegerExpansion) {
    RandomDoubles doubles(1);
    for (long i = 0; i < CaseCount(); ++i) {
        const double x = std::fabs(doubles.Next());
        // Zero has no significant digits, and the reference expansion requires at least one.
        if (x == 0) {
            continue;
        }
        const DigitString digits = ExactDigits(x);
        const reference::Digits expected = reference::ExactDigits(x);
        ASSERT_EQ(std::string(digits.Digits.data(), digits.Length), expected.Text) << Describe(x);
        ASSERT_EQ(digits.Exponent, expected.Exponent) << Describe(x);
    }
}

TEST(NumberTextReferenceTest, WritingRulesMatchTheReference) {
    RandomDoubles doubles(2);
    for (long i = 0; i < CaseCount(); ++i) {
        // The sign is drawn before the value, from the same engine. A zero among the short
        // decimals can become -0.0 here, so signed zero is covered too.
        const double x = doubles.Negative() ? -doubles.Next() : doubles.Next();
        ASSERT_EQ(FormatGeneral(x), reference::FormatGeneral(x)) << Describe(x);
        ASSERT_EQ(FormatFixed(x, 2), reference::FormatFixed(x, 2)) << Describe(x);
        ASSERT_EQ(FormatFixed(x, 1), reference::FormatFixed(x, 1)) << Describe(x);
        ASSERT_EQ(FormatGrouped(x), reference::FormatGrouped(x)) << Describe(x);
    }
}

// Doubles almost never bring a 4 followed by 9s to the rounding position, so
// the two roundings are compared on digit strings rich in 9s, 4s and 5s.
TEST(NumberTextReferenceTest, RoundingsMatchTheReferenceOnDigitStrings) {
    std::mt19937_64 engine(3);
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine);
    };
    // Eight of the twenty characters are 9 and two each are 4, 5 and 8, which makes a 4, some 9s
    // and a closing 8 or 9 likely enough to meet.
    static constexpr char Biased[] = "99999999445880123567";
    for (long i = 0; i < CaseCount(); ++i) {
        // The first digit is never 0, as the roundings count significant digits from it.
        std::string text(1, static_cast<char>('1' + uniform(0, 8)));
        for (int length = uniform(0, 29); length > 0; --length) {
            // sizeof includes the closing null character, so the last digit has index sizeof - 2.
            text += Biased[uniform(0, sizeof Biased - 2)];
        }
        DigitString digits;
        digits.Length = static_cast<int>(text.size());
        digits.Exponent = uniform(-5, 5);
        text.copy(digits.Digits.data(), text.size());
        const reference::Digits start{text, digits.Exponent};

        const int k = uniform(0, 1) == 0 ? 17 : 21;
        // The range takes in -1, where nothing can be kept, 0, where only a carry can survive, and
        // counts beyond the 21 digits that may be left.
        const int n = uniform(-1, 24);
        // The rounding works in place, so RoundUpward below starts from its result, just as the
        // reference goes on from even.
        RoundEven(digits, k);
        const reference::Digits even = reference::RoundEven(start, k);
        ASSERT_EQ(std::string(digits.Digits.data(), digits.Length), even.Text) << text << " " << k;
        ASSERT_EQ(digits.Exponent, even.Exponent) << text << " " << k;
        RoundUpward(digits, n);
        const reference::Digits upward = reference::RoundUpward(even, n);
        ASSERT_EQ(std::string(digits.Digits.data(), digits.Length), upward.Text)
            << text << " " << n;
        // Empty text means zero, whose exponent has no meaning and is not compared.
        if (!upward.Text.empty()) {
            ASSERT_EQ(digits.Exponent, upward.Exponent) << text << " " << n;
        }
    }
}

// Whole numbers, the dividends of whole shares most of all, up to and past
// the fifteen digits that are written in full.
TEST(NumberTextReferenceTest, WholeNumbersMatchTheReference) {
    std::mt19937_64 engine(5);
    for (long i = 0; i < CaseCount(); ++i) {
        const int bits = static_cast<int>(engine() % 64);
        // The shift leaves at most bits + 1 bits, so small and large magnitudes come up alike.
        // Above 2^53 the conversion rounds, but the result is still whole.
        double x = static_cast<double>(engine() >> (63 - bits));
        x = (engine() & 1) != 0 ? -x : x;
        ASSERT_EQ(FormatGeneral(x), reference::FormatGeneral(x)) << Describe(x);
    }
    for (double x : {999999999999999.0, 1e15, -999999999999999.0, -1e15, 1.0, -1.0}) {
        EXPECT_EQ(FormatGeneral(x), reference::FormatGeneral(x)) << Describe(x);
    }
}

TEST(NumberTextReferenceTest, SignedZeroAndTheExtremes) {
    // Both signs of zero, the smallest subnormal and the largest double, with the largest
    // subnormal and the smallest normal value side by side.
    for (double x :
         {0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 2.2250738585072009e-308,
          2.2250738585072014e-308, 1.7976931348623157e308, -1.7976931348623157e308}) {
        EXPECT_EQ(FormatGeneral(x), reference::FormatGeneral(x)) << Describe(x);
        EXPECT_EQ(FormatFixed(x, 2), reference::FormatFixed(x, 2)) << Describe(x);
        EXPECT_EQ(FormatFixed(x, 1), reference::FormatFixed(x, 1)) << Describe(x);
        EXPECT_EQ(FormatGrouped(x), reference::FormatGrouped(x)) << Describe(x);
    }
}

// Decimal texts built at random, with the value they denote worked out as an
// exact rational: digits rounded to 28 significant ones, times 10^exponent.
class RandomDecimalTexts : RandomCases {
  public:
    explicit RandomDecimalTexts(unsigned seed) : RandomCases(seed) {}

    void Next(std::string &text, mpq_class &exact) {
        switch (NextKind(3)) {
        case 0:
            NextDecimal(text, exact);
            return;
        case 1:
            NextTie(text, exact, 0);
            return;
        default:
            NextTie(text, exact, Uniform(0, 1) == 0 ? 1 : -1);
            return;
        }
    }

  private:
    void NextDecimal(std::string &text, mpq_class &exact) {
        const std::string integerDigits = Digits(Uniform(0, 35));
        const std::string fractionDigits = Digits(Uniform(0, 35));
        static constexpr long long Ranges[][2] = {
            {-30, 30}, {-400, 400}, {-4970, -4900}, {4900, 4940}, {-20, 20}};
        const auto &range = Ranges[Uniform(0, std::size(Ranges) - 1)];
        const long long exponent = Uniform(range[0], range[1]);
        text = integerDigits + "." + fractionDigits + "e" + std::to_string(exponent);
        if (integerDigits.empty() && fractionDigits.empty()) {
            exact = 0;
            return;
        }
        std::string all = integerDigits + fractionDigits;
        all.erase(0, std::min(all.find_first_not_of('0'), all.size()));
        long long power = exponent - static_cast<long long>(fractionDigits.size());
        mpz_class significand = all.empty() ? mpz_class(0) : mpz_class(all, 10);
        if (all.size() > 28) {
            const long long dropped = static_cast<long long>(all.size()) - 28;
            mpz_class scale;
            mpz_ui_pow_ui(scale.get_mpz_t(), 10, dropped);
            const mpz_class kept = significand / scale;
            const mpz_class rest = significand % scale;
            const mpz_class half = scale / 2;
            significand =
                kept + ((rest > half || (rest == half && mpz_odd_p(kept.get_mpz_t()))) ? 1 : 0);
            power += dropped;
        }
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, std::llabs(power));
        exact = power >= 0 ? mpq_class(significand * scale) : mpq_class(significand, scale);
        exact.canonicalize();
    }

    // An odd multiple of half a last significand bit: exactly halfway between
    // two extended values (offset 0), or one unit of the text beside it.
    void NextTie(std::string &text, mpq_class &exact, int offset) {
        const mpz_class halfway =
            mpz_class(static_cast<unsigned long>(Bits() | (1ULL << 63))) * 2 + 1;
        const long long shift = Uniform(-10, 20);
        mpz_class scale;
        if (shift >= 0) {
            const mpz_class digits = (halfway << shift) + offset;
            text = digits.get_str();
            exact = digits;
            return;
        }
        mpz_ui_pow_ui(scale.get_mpz_t(), 5, -shift);
        const mpz_class digits = halfway * scale + offset;
        text = digits.get_str();
        text.insert(text.size() + shift, ".");
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, -shift);
        exact = mpq_class(digits, scale);
        exact.canonicalize();
    }

  public:
    // A text just beside the point halfway between two doubles, closer to it
    // than half an extended unit: read as the nearest extended value it
    // becomes that halfway point, which then narrows to the even double,
    // while rounding the text once to a double would go to its side.
    void NextBesideDoubleTie(std::string &text, mpq_class &exact) {
        const mpz_class halfway =
            mpz_class(static_cast<unsigned long>((Bits() >> 11) | (1ULL << 52))) * 2 + 1;
        const long long shift = Uniform(-8, 20);
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), shift >= 0 ? 2 : 5, std::llabs(shift));
        // Four more decimals hold the offset of one unit, well within half
        // an extended unit, which is 2^-12 of a double's unit here.
        const mpz_class digits = halfway * scale * 10000 + (Uniform(0, 1) ? 1 : -1);
        const long long decimals = 4 + (shift < 0 ? -shift : 0);
        text = digits.get_str();
        text.insert(text.size() - decimals, ".");
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, decimals);
        exact = mpq_class(digits, scale);
        exact.canonicalize();
    }

    // The same for texts short enough for the fast paths, a 64-bit
    // significand times 10^k with |k| <= 27: the decimal nearest to a
    // double's halfway point, kept only when it lies within half an
    // extended unit of it without being it (a few in ten do).
    bool NextShortBesideDoubleTie(std::string &text, mpq_class &exact) {
        const mpz_class halfway =
            mpz_class(static_cast<unsigned long>((Bits() >> 11) | (1ULL << 52))) * 2 + 1;
        const long shift = static_cast<long>(Uniform(-90, 30));
        mpq_class tie(halfway);
        shift >= 0 ? mpq_mul_2exp(tie.get_mpq_t(), tie.get_mpq_t(), shift)
                   : mpq_div_2exp(tie.get_mpq_t(), tie.get_mpq_t(), -shift);
        // tie x 10^places between 10^18 and 2^64: 19 or 20 digits that fit 64 bits.
        const mpz_class low("1000000000000000000");
        const mpz_class high("18446744073709551616");
        long places = 0;
        mpq_class scaled = tie;
        while (scaled < low) {
            scaled *= 10;
            ++places;
        }
        while (scaled >= high) {
            scaled /= 10;
            --places;
        }
        mpz_class digits;
        mpz_fdiv_q(digits.get_mpz_t(), mpq_class(scaled + mpq_class(1, 2)).get_num_mpz_t(),
                   mpq_class(scaled + mpq_class(1, 2)).get_den_mpz_t());
        if (digits >= high || places > 27 || places < -27) {
            return false;
        }
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, std::labs(places));
        exact = places >= 0 ? mpq_class(digits, power) : mpq_class(digits * power);
        exact.canonicalize();
        // Half an extended unit of the tie, whose leading bit is 2^(53 + shift).
        mpq_class halfUnit(1);
        const long halfUnitPlace = 53 + shift - 64;
        halfUnitPlace >= 0
            ? mpq_mul_2exp(halfUnit.get_mpq_t(), halfUnit.get_mpq_t(), halfUnitPlace)
            : mpq_div_2exp(halfUnit.get_mpq_t(), halfUnit.get_mpq_t(), -halfUnitPlace);
        if (exact == tie || abs(exact - tie) >= halfUnit) {
            return false;
        }
        text = digits.get_str() + "e" + std::to_string(-places);
        return true;
    }
};

TEST(NumberTextReferenceTest, ParseNumberGivesTheNearestExtendedValue) {
    RandomDecimalTexts texts(4);
    std::string text;
    mpq_class exact;
    for (long i = 0; i < CaseCount(); ++i) {
        texts.Next(text, exact);
        const Extended value = ParseNumber(text);
        // The texts carry no sign, which meets the reference's demand for a value of zero or more;
        // negative input is covered by symmetry in the next check.
        ASSERT_TRUE(reference::IsNearestExtended(exact, value)) << text;
        ASSERT_EQ(ParseNumber("-" + text), -value) << text;
    }
}

// The calculation narrows each value it reads: through the extended value,
// so twice rounded, on every processor. Texts beside the halfway points of
// doubles are where rounding once would give another double.
TEST(NumberTextReferenceTest, ParseNumberNarrowsThroughTheExtendedValue) {
    RandomDecimalTexts texts(5);
    std::string text;
    mpq_class exact;
    long twiceRoundedDiffers = 0;
    for (long i = 0; i < CaseCount(); ++i) {
        if (i % 3 == 0) {
            texts.Next(text, exact);
        } else if (i % 3 == 1) {
            texts.NextBesideDoubleTie(text, exact);
        } else {
            while (!texts.NextShortBesideDoubleTie(text, exact)) {
            }
        }
        const double expected = reference::NarrowedThroughExtended(exact);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(ParseNumber(text))),
                  std::bit_cast<std::uint64_t>(expected))
            << text;
        const mpq_class once = reference::RoundToBits(exact, 53, -1074);
        twiceRoundedDiffers += std::isfinite(expected) && mpq_class(expected) != once ? 1 : 0;
    }
    // The comparison shows the double rounding only if many cases have one.
    EXPECT_GT(twiceRoundedDiffers, CaseCount() / 6);
}

} // namespace
