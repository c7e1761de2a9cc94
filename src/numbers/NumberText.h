#pragma once

#include "numbers/Extended.h"

#include <stdexcept>
#include <string>
#include <string_view>

// Raised by ParseNumber; the message quotes the text exactly as it was passed in.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string TrimText(std::string_view text);
std::string StripCommas(std::string_view text);
Extended ParseNumber(std::string_view text);
Extended ParseNumberOr(std::string_view text, Extended defaultValue);
std::string FormatGeneral(double value);
std::string FormatFixed(double value, int decimals);
std::string FormatGrouped(double value);
