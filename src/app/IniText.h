#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A value of at least two characters enclosed in a pair of double quotes or a
// pair of apostrophes loses that pair; any other value is returned as it is.
std::string_view UnquoteValue(std::string_view value);

// The integer a settings value stands for: optional blanks, an optional sign,
// an optional base prefix ($, x, X, 0x, 0X hexadecimal; % binary; & octal)
// and digits of that base up to the end. Anything else, a text longer than
// 255 characters, and a number outside the 32-bit range give nothing.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
