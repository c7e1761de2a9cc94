#pragma once

#include <stdexcept>

// Raised by the table when asked for fewer rows than its fixed caption row.
class EGridException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
