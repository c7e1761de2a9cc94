#pragma once

#include <string_view>

// TrimText without a copy, for the parser that only looks at the text.
std::string_view TrimmedView(std::string_view text);
