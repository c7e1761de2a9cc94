/*
 * Turns a non-blocking flock into a yes-or-no answer; a lock gained stays with fd.
 */
#include "files/FileLock.h"

#include <cerrno>
#include <sys/file.h>

bool LockConflicts(int fd, int lockOperation) {
    if (::flock(fd, lockOperation | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK || errno == EDEADLK;
}
