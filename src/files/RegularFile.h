#pragma once

#include <string>
#include <sys/types.h>

// Only regular files hold a table or settings. A FIFO would block the open
// (or the read) for good and a device such as /dev/zero never ends, so
// these refuse every other kind of file at once.

// The error number that stands for a file of this type where a regular file
// is needed: "Is a directory" for a directory, "Invalid argument" for a FIFO,
// socket or device, 0 for a regular file.
int NonRegularFileError(mode_t mode);

// Opens the file with the open flags given, without waiting on a FIFO or a
// device, and keeps it only when it is a regular file. Returns the
// descriptor, or -1 with errno telling why.
int OpenRegularFile(const std::string &path, int flags);
