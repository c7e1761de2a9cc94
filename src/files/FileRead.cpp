/*
 * Reads through read or pread until the buffer is full or the file ends, with one loop that takes
 * the system call as a callable.
 */
#include "files/FileRead.h"

#include <cerrno>
#include <unistd.h>

namespace {

// readOnce(into, count, done) reads once into the buffer past the done bytes.
template <typename ReadOnce>
ssize_t ReadUntilFullOrEnd(char *into, std::size_t count, ReadOnce readOnce) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = readOnce(into + done, count - done, done);
        // An interrupted call read nothing, so it is repeated with done unchanged.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // Zero bytes mean the end of the file, not an error.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

ssize_t ReadAll(int fd, char *into, std::size_t count) {
    return ReadUntilFullOrEnd(into, count, [fd](char *at, std::size_t left, std::size_t) {
        return ::read(fd, at, left);
    });
}

ssize_t ReadAllAt(int fd, char *into, std::size_t count, off_t offset) {
    return ReadUntilFullOrEnd(into, count,
                              [fd, offset](char *at, std::size_t left, std::size_t done) {
                                  // pread leaves the descriptor's offset alone, so the position
                                  // moves here: offset 100 with 40 bytes done reads at 140.
                                  return ::pread(fd, at, left, offset + static_cast<off_t>(done));
                              });
}
