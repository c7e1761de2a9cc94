#include "files/TemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FilePath.h"

namespace {

std::string TemporaryName(const std::string &target) {
    const std::string directory = DirectoryPart(target);
    return directory + "." + target.substr(directory.size()) + ".saving";
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Leftover { Removed, Held, Kept };

// A leftover is removed only while this process holds its lock and the name
// still names it: a save in progress holds the lock, and a file that was
// renamed into place meanwhile no longer has the name. A leftover that is
// kept leaves errno telling why: the directory's refusal where it refused,
// EEXIST where the name holds something that is not a leftover.
Leftover RemoveLeftover(const std::string &name) {
    const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen())
        return errno == ENOENT ? Leftover::Removed : Leftover::Kept;
    if (LockConflicts(file.Get(), LOCK_EX))
        return Leftover::Held;
    struct stat opened {};
    struct stat named {};
    if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        errno = EEXIST;
        return Leftover::Kept;
    }
    if (::lstat(name.c_str(), &named) == 0 && SameFile(opened, named) &&
        ::unlink(name.c_str()) != 0)
        return Leftover::Kept;
    return Leftover::Removed;
}

} // namespace

TemporaryFile::TemporaryFile(const std::string &path, const std::string &target)
    : name_(TemporaryName(target)) {
    // Created afresh, so that a new file gets its permissions from the
    // file-creation mask as any new file does.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Another save may have taken the new file for a leftover and
            // removed it before the lock was in place; then it is that
            // save's turn.
            struct stat created {};
            struct stat named {};
            if (LockConflicts(fd, LOCK_EX) || ::fstat(fd, &created) != 0 ||
                ::lstat(name_.c_str(), &named) != 0 || !SameFile(created, named)) {
                ::close(fd);
                throw CreateError(path, EAGAIN);
            }
            fd_ = fd;
            return;
        }
        if (errno != EEXIST) {
            error_ = errno;
            return;
        }
        switch (RemoveLeftover(name_)) {
        case Leftover::Removed:
            continue;
        case Leftover::Held:
            throw CreateError(path, EAGAIN);
        case Leftover::Kept:
            error_ = errno;
            return;
        }
    }
    // The name was taken again right after the leftover went: another save
    // has just begun.
    throw CreateError(path, EAGAIN);
}

TemporaryFile::~TemporaryFile() {
    if (fd_ < 0)
        return;
    if (!renamed_)
        ::unlink(name_.c_str());
    ::close(fd_);
}

bool TemporaryFile::RenameOver(const std::string &target) {
    if (std::rename(name_.c_str(), target.c_str()) != 0)
        return false;
    renamed_ = true;
    return true;
}

void RemoveSaveLeftover(const std::string &target) {
    RemoveLeftover(TemporaryName(target));
}

namespace {

// Whether renameat2 says that the file system, or the kernel, cannot do it.
bool ExchangeUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool NamesFile(const std::string &name, const struct stat &file) {
    struct stat named {};
    return ::lstat(name.c_str(), &named) == 0 && SameFile(named, file);
}

// A FUSE file system hands renameat2's flags to its own program, and some
// such programs end at a flag they do not know (exfat-fuse of Debian 13
// does), taking the whole mount with them.
bool RenameFlagsReachAProgram(const std::string &name) {
    constexpr decltype(statfs::f_type) FuseMagic = 0x65735546;
    struct statfs info {};
    return ::statfs(name.c_str(), &info) == 0 && info.f_type == FuseMagic;
}

} // namespace

TemporaryFile::Placed TemporaryFile::ReplaceExpected(const std::string &target,
                                                     const struct stat *old) {
    if (RenameFlagsReachAProgram(name_))
        return ReplaceAfterLook(target, old);
    const unsigned flags = old ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), flags) == 0) {
        if (!old) {
            renamed_ = true;
            return Placed::Replaced;
        }
        // The hidden name now holds what stood at the target.
        if (NamesFile(name_, *old)) {
            renamed_ = true;
            ::unlink(name_.c_str());
            return Placed::Replaced;
        }
        // Another program's file: back to its name, and the new file back
        // to the hidden one, which goes when this object does.
        if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
            renamed_ = true;
        return Placed::OtherFileThere;
    }
    if (!old && errno == EEXIST)
        return Placed::OtherFileThere;
    // Removed meanwhile: nothing at the name can be lost.
    if (old && errno == ENOENT)
        return ReplaceExpected(target, nullptr);
    if (!ExchangeUnsupported(errno))
        return Placed::Failed;
    return ReplaceAfterLook(target, old);
}

// Where the file system cannot exchange, a look at the name just before the
// rename: another program's file that arrives after it is still replaced.
TemporaryFile::Placed TemporaryFile::ReplaceAfterLook(const std::string &target,
                                                      const struct stat *old) {
    struct stat named {};
    const bool nameTaken = ::lstat(target.c_str(), &named) == 0;
    if (old ? !nameTaken || !SameFile(named, *old) : nameTaken)
        return Placed::OtherFileThere;
    return RenameOver(target) ? Placed::Replaced : Placed::Failed;
}
