// The 64-bit path of the fixed format against its digit path: the exact
// expansion rounded to 21 digits and then upward to the places kept.
#include "numbers/FixedPlaces.h"
#include "numbers/EvenDigits.h"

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

class Magnitudes : RandomCases {
  public:
    explicit Magnitudes(unsigned seed) : RandomCases(seed) {}

    double Next() {
        switch (NextKind(6)) {
        case 0: // any magnitude below 10^13, subnormals included
            return std::ldexp(static_cast<double>(Bits() >> 11),
                              static_cast<int>(Uniform(-1130, -10)));
        case 1: { // short decimals: ties such as x.xx5 and x.x5, and x.xx4 that look further
            const double scale = std::pow(10.0, static_cast<int>(Uniform(1, 6)));
            return static_cast<double>(Uniform(0, 100000000)) / scale;
        }
        case 2: { // a hair either side of a short decimal
            double x = static_cast<double>(Uniform(0, 1000000)) / 1000;
            for (auto steps = Uniform(-3, 3); steps != 0; steps += steps > 0 ? -1 : 1) {
                x = std::nextafter(x, steps > 0 ? INFINITY : 0.0);
            }
            return x;
        }
        case 3: // a dividend per share over a price, in per cent
            return static_cast<double>(Uniform(1, 100000)) / 10 /
                   (static_cast<double>(Uniform(1, 10000000)) / 10) * 100;
        case 4: // a dividend over the total, in per cent
            return static_cast<double>(Uniform(1, 1000000)) /
                   static_cast<double>(Uniform(1000000, 1000000000000)) * 100;
        default: // up to the limit and past it
            return static_cast<double>(Uniform(0, 1LL << 53)) * std::pow(10.0, Uniform(-16, 0)) *
                   1e13;
        }
    }
};

std::string Describe(double x, int decimals) {
    char text[80];
    std::snprintf(text, sizeof text, "%.17g (%a) to %d decimals", x, x, decimals);
    return text;
}

TEST(FixedPlacesTest, KeepsWhatTheDigitPathKeeps) {
    Magnitudes magnitudes(31);
    long fast = 0;
    for (long i = 0; i < FastPathCaseCount(); ++i) {
        const double x = magnitudes.Next();
        for (int decimals = 0; decimals <= MaxFixedPlacesDecimals; ++decimals) {
            std::uint64_t kept = 0;
            if (FixedPlaces(x, decimals, kept)) {
                ASSERT_EQ(kept, KeptByDigits(x, decimals)) << Describe(x, decimals);
                ++fast;
            }
        }
    }
    // The comparison means something only where the fast path answers.
    EXPECT_GT(fast, FastPathCaseCount() * 2);
}

struct FixedCase {
    double Value;
    int Decimals;
};

void PrintTo(const FixedCase &c, std::ostream *out) {
    *out << Describe(c.Value, c.Decimals);
}

class FixedPlacesEdgeTest : public testing::TestWithParam<FixedCase> {};

// Where the fast path answers, it agrees; where it declines, the digit path
// is the one that must answer.
TEST_P(FixedPlacesEdgeTest, AgreesOrDeclines) {
    const auto [x, decimals] = GetParam();
    std::uint64_t kept = 0;
    if (FixedPlaces(x, decimals, kept)) {
        EXPECT_EQ(kept, KeptByDigits(x, decimals));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FixedPlacesEdgeTest,
                         testing::Values(FixedCase{0, 2}, FixedCase{0.125, 2}, FixedCase{2.675, 2},
                                         FixedCase{1.005, 2}, FixedCase{0.005, 2},
                                         FixedCase{99.95, 1}, FixedCase{99.949999999999989, 1},
                                         FixedCase{0.044999999999999998, 2},
                                         FixedCase{999999999999.99, 2}, FixedCase{1e12, 2},
                                         FixedCase{4.9406564584124654e-324, 2}, FixedCase{0.5, 0},
                                         FixedCase{1.5, 0}, FixedCase{45.80152671755725, 1}),
                         [](const auto &info) {
                             return NumberName(info.param.Value) + "_" +
                                    std::to_string(info.param.Decimals) + "Decimals";
                         });

// A decisive 4 followed by 9s can round up, so it goes the digit way.
TEST(FixedPlacesTest, DeclinesADecisiveFourBeforeAnEightOrNine) {
    std::uint64_t kept = 0;
    EXPECT_FALSE(FixedPlaces(0.0449999999999999, 2, kept));
    EXPECT_FALSE(FixedPlaces(1.2349, 2, kept));
    EXPECT_TRUE(FixedPlaces(1.2347, 2, kept));
    EXPECT_EQ(kept, 123u);
}

} // namespace
