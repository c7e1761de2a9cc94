// The integer fast path of the writing rules against the exact expansion,
// on every kind of double, the table's own figures most of all.
#include "numbers/EvenDigits.h"
#include "numbers/IntegerEvenDigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "CaseName.h"
#include "FastPathCases.h"
#include "RandomCases.h"

namespace {

class Doubles : RandomCases {
  public:
    explicit Doubles(unsigned seed) : RandomCases(seed) {}

    // Every kind of positive double, each kind in turn.
    double Next() {
        switch (NextKind(8)) {
        case 0: // any bit pattern: every exponent, subnormals included
            return std::fabs(std::bit_cast<double>(Bits()));
        case 1: { // short decimals, ties such as x.xx5 among them
            const double scale = std::pow(10.0, static_cast<int>(Uniform(0, 8)));
            return static_cast<double>(Uniform(1, 20000000)) / scale;
        }
        case 2: // dyadic values, whose expansions end in 5: ties at any length
            return std::ldexp(static_cast<double>(Uniform(1, (1LL << Uniform(1, 53)) - 1)),
                              static_cast<int>(Uniform(-120, 80)));
        case 3: { // a few steps around a power of ten
            double x = std::pow(10.0, static_cast<int>(Uniform(-40, 40)));
            for (auto steps = Uniform(-3, 3); steps != 0; steps += steps > 0 ? -1 : 1) {
                x = std::nextafter(x, steps > 0 ? INFINITY : 0.0);
            }
            return x;
        }
        case 4: // whole numbers up to 2^70
            return std::ldexp(static_cast<double>(Uniform(1, 1LL << 53)),
                              static_cast<int>(Uniform(-53, 17)));
        case 5: // shares times a dividend per share
            return static_cast<double>(Uniform(1, 100000)) *
                   (static_cast<double>(Uniform(0, 100000)) / std::pow(10.0, Uniform(0, 3)));
        case 6: // a dividend per share over a price, in per cent
            return static_cast<double>(Uniform(1, 100000)) / 10 /
                   (static_cast<double>(Uniform(1, 10000000)) / 10) * 100;
        default: // a dividend over the total, in per cent
            return static_cast<double>(Uniform(1, 1000000)) /
                   static_cast<double>(Uniform(1000000, 1000000000000)) * 100;
        }
    }
};

std::string Describe(double x, int k) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g (%a) to %d digits", x, x, k);
    return text;
}

std::string Text(const RoundedDigits &digits) {
    return std::string(digits.Digits.data(), digits.Length) + "E" + std::to_string(digits.Exponent);
}

TEST(EvenDigitsTest, IntegerPathGivesTheDigitsOfTheExactExpansion) {
    Doubles doubles(11);
    long fast = 0;
    for (long i = 0; i < FastPathCaseCount(); ++i) {
        const double x = doubles.Next();
        if (x == 0 || !std::isfinite(x)) {
            continue;
        }
        for (int k : {17, 21}) {
            RoundedDigits digits;
            if (IntegerEvenDigits(x, k, digits)) {
                ASSERT_EQ(Text(digits), Text(ExactEvenDigits(x, k))) << Describe(x, k);
                ++fast;
            }
        }
    }
    // The comparison means something only where the fast path answers.
    EXPECT_GT(fast, FastPathCaseCount());
}

// Every figure a holdings table gives the writing rules takes the fast path.
TEST(EvenDigitsTest, TheTablesFiguresTakeTheIntegerPath) {
    Doubles doubles(12);
    for (long i = 0; i < FastPathCaseCount() / 10; ++i) {
        const double x = doubles.Next();
        const bool tableFigure = i % 8 == 1 || i % 8 >= 5;
        if (tableFigure && x != 0) {
            RoundedDigits digits;
            ASSERT_TRUE(IntegerEvenDigits(x, 17, digits)) << Describe(x, 17);
            ASSERT_TRUE(IntegerEvenDigits(x, 21, digits)) << Describe(x, 21);
        }
    }
}

struct EdgeCase {
    double Value;
    int Digits;
};

void PrintTo(const EdgeCase &c, std::ostream *out) {
    *out << Describe(c.Value, c.Digits);
}

class EvenDigitsEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(EvenDigitsEdgeTest, EqualsTheExactExpansionRounded) {
    const auto [x, k] = GetParam();
    EXPECT_EQ(Text(EvenDigits(x, k)), Text(ExactEvenDigits(x, k)));
}

INSTANTIATE_TEST_SUITE_P(
    Values, EvenDigitsEdgeTest,
    testing::Values(EdgeCase{1, 17}, EdgeCase{1, 21}, EdgeCase{1000, 21},
                    // Ties at the last digit kept: 2^-n has n digits after the point.
                    EdgeCase{std::ldexp(3.0, -18), 18}, EdgeCase{std::ldexp(5.0, -20), 20},
                    EdgeCase{std::ldexp(7.0, -21), 20}, EdgeCase{0.5, 1}, EdgeCase{2.5, 1},
                    EdgeCase{3.5, 1}, EdgeCase{9.5, 1}, EdgeCase{0.125, 2}, EdgeCase{12.345, 4},
                    EdgeCase{0.1, 17}, EdgeCase{0.1, 21}, EdgeCase{1e17, 17}, EdgeCase{1e21, 21},
                    EdgeCase{9.999999999999999e20, 21}, EdgeCase{1e-12, 21}, EdgeCase{1e-16, 17},
                    EdgeCase{1e-300, 21}, EdgeCase{4.9406564584124654e-324, 21},
                    EdgeCase{2.2250738585072014e-308, 17}, EdgeCase{1.7976931348623157e308, 21},
                    EdgeCase{std::ldexp(1.0, 69), 21}, EdgeCase{std::ldexp(1.0, 70) - 1024, 21},
                    EdgeCase{12.345, 19}, EdgeCase{0.3, 17}, EdgeCase{2.675, 21},
                    EdgeCase{9007199254740993.0, 17}),
    [](const auto &info) {
        return NumberName(info.param.Value) + "_" + std::to_string(info.param.Digits) + "Digits";
    });

} // namespace
