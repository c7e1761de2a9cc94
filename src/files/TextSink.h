#pragma once

#include <functional>
#include <string_view>

// Takes a text in pieces, in order.
using TextSink = std::function<void(std::string_view)>;
// Hands a text to the sink it is given, in pieces, in order, once: a text
// written this way need never be held whole.
using TextPieces = std::function<void(const TextSink &)>;
