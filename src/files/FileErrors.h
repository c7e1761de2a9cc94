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

// The messages of the three file errors; the path is the one the caller
// passed, the error number the one the failing system call left.
EFOpenError OpenError(const std::string &path, int errorNumber);
EFCreateError CreateError(const std::string &path, int errorNumber);
EWriteError WriteError();

// English text for a system error number: the fixed table for 0 to 124,
// "Unknown Error (N)" for any other number.
std::string SystemErrorText(int errorNumber);
