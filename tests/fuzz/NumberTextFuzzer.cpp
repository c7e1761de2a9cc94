// Feeds arbitrary bytes to the number reader and, read as a double, to the
// three writing rules; checks the properties every input must keep, and that
// the fast paths agree with the exact ones.
#include "numbers/EvenDigits.h"
#include "numbers/FixedPlaces.h"
#include "numbers/IntegerEvenDigits.h"
#include "numbers/NumberText.h"
#include "numbers/PlainDecimal.h"
#include "numbers/ReadNumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FastPathCases.h"

namespace {

bool SameValue(Extended a, Extended b) {
    return (IsNaN(a) && IsNaN(b)) || (a == b && SignBit(a) == SignBit(b));
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool SameDigits(const RoundedDigits &a, const RoundedDigits &b) {
    return a.Length == b.Length && a.Exponent == b.Exponent &&
           std::memcmp(a.Digits.data(), b.Digits.data(), a.Length) == 0;
}

void ReadText(std::string_view text) {
    Extended fast = 0;
    if (ReadPlainDecimal(text, fast)) {
        const std::optional<Extended> exact = ReadNumberText(text);
        Require(exact && SameValue(fast, *exact));
    }
    const Extended orDefault = ParseNumberOr(text, 42);
    try {
        Require(SameValue(ParseNumber(text), orDefault));
    } catch (const ConversionError &error) {
        Require(orDefault == 42);
        // what() ends at the first NUL byte the text may hold.
        const std::string expected = "\"" + std::string(text) + "\" is an invalid float";
        Require(error.what() == expected.substr(0, expected.find('\0')));
    }
}

void WriteValue(double value) {
    if (std::isfinite(value) && value != 0) {
        for (int k : {17, 21}) {
            RoundedDigits fast;
            if (IntegerEvenDigits(std::fabs(value), k, fast)) {
                Require(SameDigits(fast, ExactEvenDigits(std::fabs(value), k)));
            }
        }
        for (int decimals = 0; decimals <= MaxFixedPlacesDecimals; ++decimals) {
            std::uint64_t kept = 0;
            if (FixedPlaces(std::fabs(value), decimals, kept)) {
                Require(kept == KeptByDigits(std::fabs(value), decimals));
            }
        }
    }
    const std::string general = FormatGeneral(value);
    // The calculation reads its own column 6 back; every such text must parse,
    // and to the same text again unless it grew past the double range.
    const auto reread = static_cast<double>(ParseNumber(general));
    if (!std::isinf(reread) || std::isinf(value)) {
        Require(FormatGeneral(reread) == general);
    }
    for (int decimals : {1, 2}) {
        const std::string fixed = FormatFixed(value, decimals);
        Require(fixed.size() <= 255);
        ParseNumber(fixed);
    }
    const std::string grouped = FormatGrouped(value);
    Require(!grouped.empty() && grouped.size() <= 26);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadText(std::string_view(reinterpret_cast<const char *>(data), size));
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        WriteValue(value);
    }
    return 0;
}
