/*
 * Steps a counter from 0 to 12,000,000 and compares its text after each step with what
 * std::to_chars writes, so carries into new digits are crossed up to 9,999,999 becoming
 * 10,000,000.
 */
#include "table/DecimalCounter.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace {

std::string_view Decimal(std::uint64_t value, char (&digits)[24]) {
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, static_cast<std::size_t>(end.ptr - digits)};
}

TEST(DecimalCounter, CountsAsDecimalTextDoesPastEveryNewDigit) {
    DecimalCounter counter;
    char digits[24];
    EXPECT_EQ(counter.Text(), "0");
    for (std::uint64_t value = 1; value <= 12'000'000; ++value) {
        counter.Step();
        ASSERT_EQ(counter.Text(), Decimal(value, digits));
    }
}

} // namespace
