// The software extended type on its own, on every processor: its narrowing
// to double at the edges of the double range, its comparisons and its
// fields. Where long double is x87 extended precision, the same operations
// are compared with the processor's bit for bit over random values.
#include "numbers/SoftwareExtended.h"
#include "numbers/DecimalToExtended.h"
#include "numbers/Extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

#include "FastPathCases.h"

namespace {

using extended_format::IntegerBit;
using Soft = SoftwareExtended;

// The leading :: is needed: inside this namespace the plain name finds this function, which takes
// no arguments.
long CaseCount() {
    return ::CaseCount("HARUVEST_EXTENDED_CASES", 200000);
}

// Comparing bits tells -0.0 from 0.0, which == does not.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Works on fields because == on the values would call two identical NaNs different and two zeros
// of opposite sign equal.
bool SameParts(ExtendedParts a, ExtendedParts b) {
    return a.Negative == b.Negative && a.BiasedExponent == b.BiasedExponent &&
           a.Significand == b.Significand;
}

// Name also becomes part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
struct NarrowingCase {
    const char *Name;
    Soft Value;
    double Expected;
};

void PrintTo(const NarrowingCase &c, std::ostream *out) {
    *out << c.Name;
}

// x 2^exponent, exactly; a negative significand gives a negative value.
Soft Scaled(std::int64_t significand, int exponent) {
    // Exact takes an unsigned magnitude, so the sign is put on afterwards. A significand of 0
    // gives plus zero, which is why the tables write -Soft(0) for minus zero. The smallest 64-bit
    // integer must not be passed, as llabs cannot represent its magnitude.
    const Soft magnitude =
        Soft::Exact(static_cast<std::uint64_t>(std::llabs(significand)), exponent);
    return significand < 0 ? -magnitude : magnitude;
}

class SoftwareNarrowing : public testing::TestWithParam<NarrowingCase> {};

TEST_P(SoftwareNarrowing, RoundsOnceToTheNearestDouble) {
    EXPECT_EQ(Bits(static_cast<double>(GetParam().Value)), Bits(GetParam().Expected));
}

constexpr double Infinity = std::numeric_limits<double>::infinity();
// (2^64 - 1) x 2^16320, far beyond the double range.
const Soft LargestExtended = std::numeric_limits<Soft>::max();

// Around the top, in units of 2^962, DBL_MAX is 2^62 - 512 and the tie above it 2^62 - 256, so
// 2^62 - 257 is the last value that stays finite. At the bottom, in units of 2^-1074, (2^53 - 1) x
// 2^-1075 is 2^52 - 1/2: a tie between an odd and an even significand, which carries into the
// smallest normal double.
INSTANTIATE_TEST_SUITE_P(
    Values, SoftwareNarrowing,
    testing::Values(
        NarrowingCase{"One", Scaled(1, 0), 1.0}, NarrowingCase{"MinusZero", -Soft(0), -0.0},
        NarrowingCase{"PlusZero", Soft(0), 0.0},
        NarrowingCase{"Infinity", std::numeric_limits<Soft>::infinity(), Infinity},
        NarrowingCase{"MinusInfinity", -std::numeric_limits<Soft>::infinity(), -Infinity},
        NarrowingCase{"LargestExtendedOverflows", LargestExtended, Infinity},
        NarrowingCase{"MinusLargestExtendedOverflows", -LargestExtended, -Infinity},
        NarrowingCase{"LargestDouble", Scaled((1LL << 53) - 1, 971), DBL_MAX},
        // Half a unit above the largest double is a tie, and its odd last bit goes up.
        NarrowingCase{"TieAboveLargestDoubleOverflows", Scaled((1LL << 54) - 1, 970), Infinity},
        NarrowingCase{"BelowTheTieStaysFinite", Scaled((1LL << 62) - 257, 962), DBL_MAX},
        NarrowingCase{"SmallestSubnormal", Scaled(1, -1074), 0x1p-1074},
        NarrowingCase{"HalfTheSmallestSubnormalIsAnEvenTie", Scaled(1, -1075), 0.0},
        NarrowingCase{"MinusHalfTheSmallestSubnormal", Scaled(-1, -1075), -0.0},
        NarrowingCase{"MoreThanHalfTheSmallestSubnormal", Scaled(3, -1076), 0x1p-1074},
        NarrowingCase{"ThreeHalvesOfTheSmallestSubnormal", Scaled(3, -1075), 0x1p-1073},
        NarrowingCase{"SubnormalRoundsIntoTheSmallestNormal", Scaled((1LL << 53) - 1, -1075),
                      0x1p-1022},
        NarrowingCase{"SubnormalDouble", Scaled(0x12345, -1074), 0x12345p-1074},
        NarrowingCase{"SubnormalExtendedIsZero", std::numeric_limits<Soft>::denorm_min(), 0.0},
        // 2^53 + 1 lies halfway between two doubles: the even one below wins.
        NarrowingCase{"TieGoesToEven", Scaled((1LL << 53) + 1, 0), 0x1p53},
        NarrowingCase{"TieGoesUpToEven", Scaled((1LL << 53) + 3, 0), 0x1p53 + 4},
        NarrowingCase{"JustAboveTheTie", Scaled((1LL << 62) + 1025, -9), 0x1p53 + 2}),
    [](const auto &info) { return std::string(info.param.Name); });

// Kept out of the table because that compares bits, while here any NaN will do, whatever its
// payload.
TEST(SoftwareExtendedTest, NaNNarrowsToNaN) {
    EXPECT_TRUE(std::isnan(static_cast<double>(std::numeric_limits<Soft>::quiet_NaN())));
    EXPECT_TRUE(Soft(std::numeric_limits<double>::quiet_NaN()).IsNaN());
}

// Less and Equal both false means either that Left is greater or that the two are unordered; only
// the values tell which.
struct ComparisonCase {
    const char *Name;
    Soft Left;
    Soft Right;
    bool Less;
    bool Equal;
};

void PrintTo(const ComparisonCase &c, std::ostream *out) {
    *out << c.Name;
}

class SoftwareComparison : public testing::TestWithParam<ComparisonCase> {};

TEST_P(SoftwareComparison, OrdersAsTheValues) {
    const ComparisonCase &c = GetParam();
    EXPECT_EQ(c.Left < c.Right, c.Less);
    EXPECT_EQ(c.Left == c.Right, c.Equal);
    EXPECT_EQ(c.Left != c.Right, !c.Equal);
    // Greater is derived and not stored. Without the NaN terms, the row for NaN and 1, neither
    // less nor equal, would be expected to be greater.
    EXPECT_EQ(c.Left > c.Right, !c.Less && !c.Equal && !c.Left.IsNaN() && !c.Right.IsNaN());
}

const Soft NaN = std::numeric_limits<Soft>::quiet_NaN();
// 2^-16445, with exponent field 0 and significand 1.
const Soft Tiny = std::numeric_limits<Soft>::denorm_min();

// The rows take each step of an ordering in turn: zeros equal despite their signs, NaN unordered
// on either side, and negative values in reverse order of magnitude. LastBitCounts sets 1 against
// 1 + 2^-63, which would be equal if the comparison went through double.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SoftwareComparison,
    testing::Values(ComparisonCase{"MinusZeroEqualsZero", -Soft(0), Soft(0), false, true},
                    ComparisonCase{"ZeroEqualsMinusZero", Soft(0), -Soft(0), false, true},
                    ComparisonCase{"NaNIsNotItself", NaN, NaN, false, false},
                    ComparisonCase{"NaNIsNotBelowOne", NaN, Soft(1), false, false},
                    ComparisonCase{"OneIsNotBelowNaN", Soft(1), NaN, false, false},
                    ComparisonCase{"SubnormalBelowSmallestNormal", Tiny,
                                   std::numeric_limits<Soft>::min(), true, false},
                    ComparisonCase{"ZeroBelowSubnormal", Soft(0), Tiny, true, false},
                    ComparisonCase{"MinusSubnormalBelowMinusZero", -Tiny, -Soft(0), true, false},
                    ComparisonCase{"MinusTwoBelowMinusOne", Soft(-2), Soft(-1), true, false},
                    ComparisonCase{"MinusOneBelowOne", Soft(-1), Soft(1), true, false},
                    ComparisonCase{"LastBitCounts", Scaled(1, 0),
                                   Soft::FromParts({false, 16383, IntegerBit + 1}), true, false},
                    ComparisonCase{"MinusInfinityBelowLowest",
                                   -std::numeric_limits<Soft>::infinity(),
                                   std::numeric_limits<Soft>::lowest(), true, false},
                    ComparisonCase{"LargestBelowInfinity", LargestExtended,
                                   std::numeric_limits<Soft>::infinity(), true, false}),
    [](const auto &info) { return std::string(info.param.Name); });

// Random fields of every kind of value, most of them where a double's
// rounding happens: about the double range, with significands whose low
// bits are ties or lie next to one.
class RandomParts {
  public:
    explicit RandomParts(unsigned seed) : engine_(seed) {}

    // Kinds come in a fixed cycle of eight, so rare ones appear even in a short run. The default
    // branch takes four of the eight, which puts half of all draws near the double range.
    ExtendedParts Next() {
        const bool negative = (engine_() & 1) != 0;
        switch (kind_++ % 8) {
        case 0:
            return {negative, static_cast<std::uint16_t>(Uniform(1, 0x7FFE)),
                    engine_() | IntegerBit};
        case 1:
            // Shifting by at least 1 clears the integer bit, as an exponent field of 0 requires.
            // Large shifts leave very few bits, and now and then zero.
            return {negative, 0, engine_() >> Uniform(1, 63)};
        case 2: // zero or infinity
            return Uniform(0, 1) ? ExtendedParts{negative, 0x7FFF, IntegerBit}
                                 : ExtendedParts{negative, 0, 0};
        case 3:
            // Mostly NaNs with varied payloads. A shift of 2 or more leaves bit 62, the quiet bit,
            // clear, so signaling NaNs are among them; a fraction shifted down to nothing gives
            // infinity.
            return {negative, 0x7FFF, IntegerBit | (engine_() >> Uniform(1, 63))};
        default: {
            std::uint64_t significand = engine_() | IntegerBit;
            const int place = static_cast<int>(Uniform(1, 63));
            const std::uint64_t low = (std::uint64_t{1} << place) - 1;
            // The lowest `place` bits are replaced by half their range, or by one less or one
            // more. With place 11, the number of bits a normal double drops, they become 1023,
            // 1024 or 1025: just below the tie, on it, or just above. Larger places do the same
            // for subnormal doubles, which drop more bits.
            significand &= ~low;
            significand |=
                (std::uint64_t{1} << (place - 1)) + static_cast<std::uint64_t>(Uniform(-1, 1));
            // From 2^-1090, well under half the smallest subnormal double, up to 2^1030, past
            // overflow.
            return {negative, static_cast<std::uint16_t>(16383 + Uniform(-1090, 1030)),
                    significand | IntegerBit};
        }
        }
    }

  private:
    // Both ends are included.
    long long Uniform(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(engine_);
    }

    std::mt19937_64 engine_;
    unsigned kind_ = 0;
};

// NaN payloads and the quiet bit must come back unchanged too, so building a value from fields may
// not normalise anything. The second check does the same for the type the program calculates with.
TEST(SoftwareExtendedTest, FieldsRoundTrip) {
    RandomParts parts(5);
    for (long i = 0; i < CaseCount(); ++i) {
        const ExtendedParts p = parts.Next();
        ASSERT_TRUE(SameParts(Soft::FromParts(p).Parts(), p));
        ASSERT_TRUE(SameParts(PartsOf(ExtendedFromParts(p)), p));
    }
}

// Random bits reach every exponent, subnormals included. Each finite double fits the wider format,
// so going there and back must restore every bit.
TEST(SoftwareExtendedTest, DoublesWidenExactly) {
    std::mt19937_64 engine(6);
    for (long i = 0; i < CaseCount(); ++i) {
        const double x = std::bit_cast<double>(engine());
        if (std::isnan(x)) {
            continue;
        }
        ASSERT_EQ(Bits(static_cast<double>(Soft(x))), Bits(x)) << x;
    }
}

#if LDBL_MANT_DIG == 64

// In memory the x87 format holds the significand in the first 8 bytes and the sign with the 15-bit
// exponent in the next 2, all little-endian. Copying the fields in avoids arithmetic, which could
// round or quiet a NaN.
long double Hardware(ExtendedParts parts) {
    long double value = 0;
    const auto signAndExponent =
        static_cast<std::uint16_t>((parts.Negative ? 0x8000 : 0) | parts.BiasedExponent);
    std::memcpy(&value, &parts.Significand, sizeof parts.Significand);
    std::memcpy(reinterpret_cast<unsigned char *>(&value) + 8, &signAndExponent, 2);
    return value;
}

// Reads just the 10 bytes that carry the value; the padding behind them is unspecified and must
// not enter a comparison. A double passed here is widened by the processor on the way in, and the
// widening test relies on that.
ExtendedParts HardwareParts(long double value) {
    ExtendedParts parts{};
    std::uint16_t signAndExponent = 0;
    std::memcpy(&parts.Significand, &value, sizeof parts.Significand);
    std::memcpy(&signAndExponent, reinterpret_cast<unsigned char *>(&value) + 8, 2);
    parts.Negative = (signAndExponent & 0x8000) != 0;
    parts.BiasedExponent = signAndExponent & 0x7FFF;
    return parts;
}

// NaNs are compared by bits as well, so the software narrowing must yield the processor's sign,
// payload and quiet bit.
TEST(SoftwareExtendedTest, NarrowsAsTheProcessorDoes) {
    RandomParts parts(7);
    for (long i = 0; i < CaseCount(); ++i) {
        const ExtendedParts p = parts.Next();
        ASSERT_EQ(Bits(static_cast<double>(Soft::FromParts(p))),
                  Bits(static_cast<double>(Hardware(p))))
            << std::hex << p.BiasedExponent << " " << p.Significand;
    }
}

TEST(SoftwareExtendedTest, ComparesAsTheProcessorDoes) {
    RandomParts parts(8);
    for (long i = 0; i < CaseCount(); ++i) {
        ExtendedParts a = parts.Next();
        // Neighbours and equal magnitudes are where a comparison can go wrong.
        ExtendedParts b = (i % 3 == 0) ? a : parts.Next();
        // Every third pair has equal fields and every third differs in sign alone, which turns
        // zeros into the +0 and -0 pair. Three rounds use five draws, b being drawn even when it
        // is then overwritten; as 5 and 8 share no factor, equal and opposite pairs meet every
        // kind of value in time.
        if (i % 3 == 1) {
            b = a;
            b.Negative = !a.Negative;
        }
        const Soft x = Soft::FromParts(a), y = Soft::FromParts(b);
        const long double hx = Hardware(a), hy = Hardware(b);
        ASSERT_EQ(x < y, hx < hy) << i;
        ASSERT_EQ(x == y, hx == hy) << i;
        // The reverse order is checked too, since an unordered pair must be false both ways.
        ASSERT_EQ(y < x, hy < hx) << i;
    }
}

// NaNs stay in here, unlike in the round trip above: the processor's own widening says which
// fields they should get.
TEST(SoftwareExtendedTest, WidensDoublesAsTheProcessorDoes) {
    std::mt19937_64 engine(9);
    for (long i = 0; i < CaseCount(); ++i) {
        const double x = std::bit_cast<double>(engine());
        ASSERT_TRUE(SameParts(Soft(x).Parts(), HardwareParts(x))) << x;
    }
}

// The processor can serve as the model because both operands are exact: the significand has at
// most 64 bits, and 10^27 is 5^27 x 2^27 with 5^27 below 2^63. One multiplication or division then
// rounds just once. Beyond 27 the powers soon stop fitting, so the exponent stays within -27 to
// 27.
TEST(SoftwareExtendedTest, ReadsSmallDecimalsAsTheProcessorDoes) {
    std::mt19937_64 engine(10);
    for (long i = 0; i < CaseCount(); ++i) {
        // The random shift spreads the lengths from 64 bits down to a single one, zero included.
        const std::uint64_t significand = engine() >> (engine() % 64);
        const int exponent = static_cast<int>(engine() % 55) - 27;
        const long double power = std::pow(10.0L, std::abs(exponent));
        const long double hardware = exponent >= 0 ? significand * power : significand / power;
        ASSERT_TRUE(
            SameParts(Soft::SmallDecimal(significand, exponent).Parts(), HardwareParts(hardware)))
            << significand << "e" << exponent;
    }
}

// The lowest exponent, -16445, is the place of the smallest subnormal's single bit, so even there
// no bit of the significand is lost and ldexp has nothing to round.
TEST(SoftwareExtendedTest, ScalesExactlyAsTheProcessorDoes) {
    std::mt19937_64 engine(11);
    for (long i = 0; i < CaseCount(); ++i) {
        const std::uint64_t significand = engine() >> (engine() % 64);
        // Down to the subnormal range, with the lowest bit still in it.
        const int exponent = static_cast<int>(engine() % 32700) - 16445;
        if (exponent + 64 - std::countl_zero(significand) > 16384) {
            continue;
        }
        ASSERT_TRUE(
            SameParts(Soft::Exact(significand, exponent).Parts(),
                      HardwareParts(std::ldexp(static_cast<long double>(significand), exponent))))
            << significand << " x 2^" << exponent;
    }
}

#endif

} // namespace
