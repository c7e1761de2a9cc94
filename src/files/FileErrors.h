#pragma once

#include <stdexcept>
#include <string>

class EFOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EFCreateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// English text for a system error number: the fixed table for 0 to 124,
// "Unknown Error (N)" for any other number.
std::string SystemErrorText(int errorNumber);
