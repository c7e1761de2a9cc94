#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int NonRegularFileError(mode_t mode) {
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int OpenRegularFile(const std::string &path, int flags) {
    struct stat info {};
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A socket, or a FIFO opened for writing without a reader, refuses
        // the open itself; the user learns the same as for any such file.
        const int error = errno;
        const bool nonRegular =
            error == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        errno = nonRegular ? NonRegularFileError(info.st_mode) : error;
        return -1;
    }
    const int error = ::fstat(fd, &info) != 0 ? errno : NonRegularFileError(info.st_mode);
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads and writes of the regular file then behave as on any descriptor.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
