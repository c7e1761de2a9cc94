/*
 * Repeats pwrite, which leaves the descriptor's own position alone, until no bytes remain; empty
 * input succeeds without a call.
 */
#include "files/FileWrite.h"

#include <cerrno>
#include <unistd.h>

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // A return of zero sets no errno, and retrying it could loop forever.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return true;
}
