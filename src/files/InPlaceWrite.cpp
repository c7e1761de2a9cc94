#include "files/InPlaceWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FileRead.h"
#include "files/FileWrite.h"
#include "files/RegularFile.h"
#include "memory/LargeMemory.h"

namespace {

// The file's bytes as they stand before the save.
struct OldBytes {
    LargeBytes Block;
    off_t Size = 0;

    std::string_view View() const { return {Block.Data(), static_cast<std::size_t>(Size)}; }
};

OldBytes ReadOldBytes(const std::string &path, int fd, const struct stat &info) {
    OldBytes old{LargeBytes(static_cast<std::size_t>(info.st_size) + 1), info.st_size};
    const ssize_t got = ReadAllAt(fd, old.Block.Data(), static_cast<std::size_t>(old.Size), 0);
    if (got < 0)
        throw CreateError(path, errno);
    // A file that shrank meanwhile is kept as far as it still goes.
    old.Size = got;
    return old;
}

// Claims the disk space of the whole new content without changing the
// file's size, so that a full disk or a file-size limit fails the save before
// any old byte is touched, and a crash right after leaves no padding. Many
// file systems cannot reserve space (ext2, most network and FUSE mounts);
// the write then goes on unreserved, as its failure puts the old bytes back.
void ReserveSpace(int fd, off_t length) {
    if (length == 0)
        return;
    int result;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    while (result != 0 && errno == EINTR);
    if (result != 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT))
        throw WriteError();
}

// Overwriting the old bytes needs no block that they did not already have,
// so putting them back works on a disk that the new bytes have just filled.
void PutBack(int fd, const OldBytes &old) {
    if (old.Block.Data() == nullptr)
        return;
    static_cast<void>(WriteAllAt(fd, old.View(), 0));
    static_cast<void>(::ftruncate(fd, old.Size));
    static_cast<void>(::fsync(fd));
}

} // namespace

FileIdentity WriteInPlace(const std::string &path, const std::string &target,
                          std::string_view bytes, OldContentKeeper *keeper) {
    // No O_TRUNC: the old content must survive until the new one is on disk,
    // and the file stays the same file with its links and permissions. A file
    // that the user may write but not read is still saved, but its old bytes
    // cannot be read to be put back.
    bool readable = true;
    FileDescriptor file(OpenRegularFile(target, O_RDWR | O_CREAT));
    if (!file.IsOpen() && errno == EACCES) {
        readable = false;
        file.Reset(OpenRegularFile(target, O_WRONLY));
        if (!file.IsOpen())
            errno = EACCES;
    }
    struct stat info {};
    if (!file.IsOpen() || LockConflicts(file.Get(), LOCK_EX) || ::fstat(file.Get(), &info) != 0)
        throw CreateError(path, errno);
    const OldBytes old = readable ? ReadOldBytes(path, file.Get(), info) : OldBytes{};
    KeptForSave kept(readable ? keeper : nullptr);
    if (keeper && readable) {
        const std::string_view oldView = old.View();
        keeper->Keep({target, info, &oldView});
    }
    const off_t length = static_cast<off_t>(bytes.size());
    ReserveSpace(file.Get(), length);
    if (!WriteAllAt(file.Get(), bytes, 0) || ::ftruncate(file.Get(), length) != 0 ||
        ::fsync(file.Get()) != 0 || ::fstat(file.Get(), &info) != 0) {
        PutBack(file.Get(), old);
        throw WriteError();
    }
    kept.Succeeded();
    return IdentityOf(info);
}
