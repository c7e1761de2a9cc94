#pragma once

#include <cstddef>
#include <sys/types.h>

// Each reads until count bytes are in or the file ends, retrying interrupted
// and partial reads: the number of bytes read, fewer than count only at the
// end of the file, or -1 with errno set when a read fails. ReadAll reads at
// the descriptor's own offset and moves it on, ReadAllAt at offset.
ssize_t ReadAll(int fd, char *into, std::size_t count);
ssize_t ReadAllAt(int fd, char *into, std::size_t count, off_t offset);
