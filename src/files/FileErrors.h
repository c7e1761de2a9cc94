#pragma once

#include <stdexcept>
#include <string>
#include <sys/types.h>

#include "files/FileVersion.h"
#include "files/OldContentKeeper.h"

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

// A write in place that failed part-way and could not put the old bytes
// back. It carries what the file holds now, so that the next save tells the
// leftover of its own attempt from a change by another program.
class EWriteLeftFile : public EWriteError {
  public:
    EWriteLeftFile(const std::string &message, const FileVersion &left)
        : EWriteError(message), left_(left) {}
    const FileVersion &Left() const { return left_; }

  private:
    FileVersion left_;
};

// Another program put a file of its own at the name while the save was
// writing; that file is left at its name, and nothing of it is replaced.
class EChangedElsewhere : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The messages of the three file errors; the path is the one the caller
// passed, the error number the one the failing system call left. A failed
// write names the system's reason too: a full disk, a full quota and a
// failing stick each need something else of the user.
EFOpenError OpenError(const std::string &path, int errorNumber);
EFCreateError CreateError(const std::string &path, int errorNumber);
EWriteError WriteError(int errorNumber);

// A write in place refused before any byte was written, as no copy of the
// old text could be made (kept.Path empty: the old text could not be read):
// what the user can do about it, the room it needs on a full disk.
EWriteError NoCopyError(const std::string &path, const KeptCopy &kept, off_t oldSize);
// A write that failed and left the file changed: the system's reason and the
// version that still holds the old text.
EWriteLeftFile WriteLeftFileError(const std::string &path, int errorNumber, const KeptCopy &kept,
                                  const FileVersion &left);
EWriteError OutOfMemoryError(const std::string &path);
EChangedElsewhere ChangedElsewhereError(const std::string &path);

// English text for a system error number: the fixed table for 0 to 124,
// "Unknown Error (N)" for any other number.
std::string SystemErrorText(int errorNumber);
