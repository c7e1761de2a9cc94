#pragma once

#include <array>
#include <string>
#include <string_view>

// Room for the longest text the writing rules produce: a fixed text of 255
// characters.
using NumberTextBuffer = std::array<char, 256>;

// FormatGeneral and FormatFixed written into a buffer the caller keeps, so
// that a run over many cells neither allocates nor copies a string per
// cell. The view is into the buffer and lasts until its next use.
std::string_view FormatGeneralInto(double value, NumberTextBuffer &buffer);
std::string_view FormatFixedInto(double value, int decimals, NumberTextBuffer &buffer);

// The few texts the writing rules build as strings, copied into the buffer.
inline std::string_view CopyInto(const std::string &text, NumberTextBuffer &buffer) {
    const std::size_t size = text.copy(buffer.data(), buffer.size());
    return {buffer.data(), size};
}
