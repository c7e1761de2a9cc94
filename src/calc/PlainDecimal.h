#pragma once

#include "calc/NumberText.h"

#include <optional>
#include <string_view>

// ReadNumberText for the texts a table mostly holds: blanks, a sign, then at
// most 19 digits with or without a point, and blanks. nullopt for every other
// text, numbers in exponent form and longer ones included.
std::optional<Extended> ReadPlainDecimal(std::string_view text);
