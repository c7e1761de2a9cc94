#include "files/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FilePath.h"
#include "files/FileWrite.h"
#include "files/InPlaceWrite.h"
#include "files/RegularFile.h"
#include "files/TemporaryFile.h"
#include "files/UnfinishedSave.h"
#include "memory/LargeMemory.h"

namespace {

// The file being replaced, examined before anything is written: another
// process's lock, a file that is not regular, a file that may not be written
// each refuse the save while the file is untouched. When the file can be
// opened for reading it stays locked until the save is done; one that cannot
// skips the lock test.
class ExistingFile {
  public:
    ExistingFile(const std::string &path, const std::string &target)
        : lock_(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        struct stat info {};
        if (lock_.IsOpen() ? ::fstat(lock_.Get(), &info) != 0
                           : ::stat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                throw CreateError(path, errno);
            return;
        }
        if (const int error = NonRegularFileError(info.st_mode))
            throw CreateError(path, error);
        if (lock_.IsOpen() && LockConflicts(lock_.Get(), LOCK_EX))
            throw CreateError(path, errno);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw CreateError(path, errno);
        info_ = info;
    }

    // What the file was when examined; nothing when it does not exist.
    const std::optional<struct stat> &Info() const { return info_; }
    // Whether it is what the caller expects: no file where it expects none.
    // One that cannot be read to tell counts as another.
    bool IsExpected(const std::optional<FileVersion> &expected) const {
        if (!info_ || !expected)
            return !info_;
        return lock_.IsOpen() && OpenFileHolds(lock_.Get(), *info_, *expected);
    }
    void ReleaseLock() { lock_.Close(); }

  private:
    FileDescriptor lock_;
    std::optional<struct stat> info_;
};

enum class Attributes { Taken, OwnerNotKept, Failed };

// Gives the new file the old one's owner, group and permissions. Each is set
// only where the new file does not already show it: file systems without
// modes or owners of their own (FAT, exFAT, NTFS on a stick) show one for
// every file and may refuse to set any ("Function not implemented").
Attributes TakeOverAttributes(int fd, const struct stat &old) {
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return Attributes::Failed;
    if (created.st_uid != old.st_uid || created.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            return Attributes::OwnerNotKept;
        // Changing the owner clears the set-user-ID and set-group-ID bits.
        if (::fstat(fd, &created) != 0)
            return Attributes::Failed;
    }
    if ((created.st_mode & 07777) == (old.st_mode & 07777))
        return Attributes::Taken;
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? Attributes::Taken : Attributes::Failed;
}

// Only a directory that refuses new files makes a rename impossible; a full
// disk, a full quota or no free inode would fail a write in place just the
// same, after it had begun to overwrite the old bytes.
bool DirectoryRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The rename only becomes durable once the directory is on disk. Whatever
// that reports, the new content is already in place, so it cannot fail the
// save; after a power cut the old file would be back, whole.
void SyncDirectory(const std::string &target) {
    const std::string directory = DirectoryPart(target);
    const FileDescriptor dir(
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        static_cast<void>(::fsync(dir.Get()));
}

// Writes the pieces one after another. Every few megabytes the system is
// asked to start putting what was written on disk, so that the disk works
// while the rest of the text is made and the closing fsync has little left.
void WritePieces(int fd, const TextPieces &text) {
    constexpr off_t WritebackStep = 8 << 20;
    off_t written = 0;
    off_t queued = 0;
    text([&](std::string_view piece) {
        if (!WriteAllAt(fd, piece, written))
            throw WriteError(errno);
        written += static_cast<off_t>(piece.size());
        if (written - queued >= WritebackStep) {
            static_cast<void>(
                ::sync_file_range(fd, queued, written - queued, SYNC_FILE_RANGE_WRITE));
            queued = written;
        }
    });
}

// The in-place write needs the whole text at once.
LargeBytes Gather(const TextPieces &text, std::size_t &size) {
    LargeBytes bytes(LargeBlockSize);
    size = 0;
    text([&](std::string_view piece) {
        if (bytes.Capacity() - size < piece.size())
            bytes.Resize(std::max(2 * bytes.Capacity(), size + piece.size()));
        std::memcpy(bytes.Data() + size, piece.data(), piece.size());
        size += piece.size();
    });
    return bytes;
}

// Returns nothing, having written nothing, where a rename would not keep
// the file as the user has it.
std::optional<FileIdentity> ReplaceByRename(const std::string &path, const std::string &target,
                                            const std::optional<struct stat> &old,
                                            const TextPieces &text, OldContentKeeper *keeper) {
    if (old && old->st_nlink - (keeper ? keeper->LinksKept(*old) : 0) > 1)
        return std::nullopt;
    TemporaryFile temporary(path, target);
    if (!temporary.IsOpen()) {
        if (DirectoryRefusesNewFiles(temporary.Error()))
            return std::nullopt;
        throw CreateError(path, temporary.Error());
    }
    if (old) {
        switch (TakeOverAttributes(temporary.Get(), *old)) {
        case Attributes::Taken:
            break;
        case Attributes::OwnerNotKept:
            return std::nullopt;
        case Attributes::Failed:
            throw CreateError(path, errno);
        }
    }
    WritePieces(temporary.Get(), text);
    struct stat written {};
    if (::fsync(temporary.Get()) != 0 || ::fstat(temporary.Get(), &written) != 0)
        throw WriteError(errno);
    KeptForSave kept(old ? keeper : nullptr);
    if (old && keeper)
        keeper->Keep({target, *old, nullptr});
    switch (temporary.ReplaceExpected(target, old ? &*old : nullptr)) {
    case TemporaryFile::Placed::Replaced:
        break;
    case TemporaryFile::Placed::OtherFileThere:
        // The file kept is no longer at the name: its copy is all there is.
        kept.Failed(false);
        throw ChangedElsewhereError(path);
    case TemporaryFile::Placed::Failed:
        throw WriteError(errno);
    }
    // A rename sets the file's change time, which is part of its identity.
    static_cast<void>(::fstat(temporary.Get(), &written));
    SyncDirectory(target);
    // Older versions go only once the new file is on disk.
    kept.Succeeded();
    // A whole text is in place: the file no longer holds what an earlier
    // write in place may have left torn.
    if (keeper)
        RemoveUnfinishedSave(keeper->UnfinishedMarkPath());
    return IdentityOf(written);
}

} // namespace

FileIdentity WriteFileBytes(const std::string &path, std::string_view bytes) {
    return WriteFileBytes(path, [bytes](const TextSink &sink) { sink(bytes); });
}

FileIdentity WriteFileBytes(const std::string &path, const TextPieces &text,
                            OldContentKeeper *keeper, const std::optional<FileVersion> *expected) {
    const std::string target = FollowSymbolicLinks(path);
    ExistingFile existing(path, target);
    // Examined under the lock: from here on, the file put in place checks
    // that what it replaces is the file examined.
    if (expected && !existing.IsExpected(*expected))
        throw ChangedElsewhereError(path);
    if (const auto written = ReplaceByRename(path, target, existing.Info(), text, keeper))
        return *written;
    // The in-place write takes the lock through a descriptor of its own,
    // which would conflict with the one held here.
    existing.ReleaseLock();
    // Nothing is written before the whole text and the old one are in
    // memory, so lack of memory leaves the file untouched.
    try {
        std::size_t size = 0;
        const LargeBytes bytes = Gather(text, size);
        return WriteInPlace(path, target, std::string_view(bytes.Data(), size), keeper,
                            expected ? &existing.Info() : nullptr);
    } catch (const std::bad_alloc &) {
        throw OutOfMemoryError(path);
    }
}
