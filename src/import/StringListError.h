#pragma once

#include <stdexcept>

// Raised when a line of the broker's file lacks a field at a wanted position.
class EStringListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
