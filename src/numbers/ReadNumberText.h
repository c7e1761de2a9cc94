#pragma once

#include "numbers/NumberText.h"

#include <optional>
#include <string_view>

// The whole reading rule behind ParseNumber: the value of any text it
// accepts, nullopt for the others.
std::optional<Extended> ReadNumberText(std::string_view text);
