#include "files/InPlaceWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FileWrite.h"
#include "files/RegularFile.h"

namespace {

// Claims disk space for the whole new content while the old content is still
// whole, so that a full disk or a file-size limit fails the save before any
// old byte is lost. Many file systems cannot reserve space (ext2, most
// network and FUSE mounts); whatever the reason the reservation fails, other
// than no space or a too large file, the part of the new content beyond the
// old end is written first instead: it needs every new block, and rewriting
// the old blocks afterwards needs none.
// On failure the file is cut back to its old length, its old bytes unchanged.
// Returns how many leading bytes are still to be written.
size_t ReserveNewLength(int fd, std::string_view bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw WriteError();
    const off_t oldLength = info.st_size;
    const off_t newLength = static_cast<off_t>(bytes.size());
    if (newLength == 0)
        return 0;
    int result;
    do
        result = ::fallocate(fd, 0, 0, newLength);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return bytes.size();
    if (errno != ENOSPC && errno != EFBIG) {
        if (newLength <= oldLength)
            return bytes.size();
        if (WriteAllAt(fd, bytes.substr(static_cast<size_t>(oldLength)), oldLength))
            return static_cast<size_t>(oldLength);
    }
    if (::fstat(fd, &info) == 0 && info.st_size != oldLength)
        static_cast<void>(::ftruncate(fd, oldLength));
    throw WriteError();
}

} // namespace

void WriteInPlace(const std::string &path, const std::string &target, std::string_view bytes) {
    // No O_TRUNC: the old content must survive until the new one is sure to
    // fit, and the file stays the same file with its links and permissions.
    const FileDescriptor file(OpenRegularFile(target, O_WRONLY | O_CREAT));
    if (!file.IsOpen() || LockConflicts(file.Get(), LOCK_EX))
        throw CreateError(path, errno);
    const size_t headLength = ReserveNewLength(file.Get(), bytes);
    if (!WriteAllAt(file.Get(), bytes.substr(0, headLength), 0))
        throw WriteError();
    if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0)
        throw WriteError();
    if (::fsync(file.Get()) != 0)
        throw WriteError();
}
