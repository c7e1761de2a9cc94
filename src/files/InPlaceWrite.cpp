#include "files/InPlaceWrite.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FilePath.h"
#include "files/FileRead.h"
#include "files/FileWrite.h"
#include "files/RegularFile.h"
#include "files/UnfinishedSave.h"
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

TextFingerprintValue FingerprintOf(std::string_view bytes) {
    TextFingerprint fingerprint;
    fingerprint.Update(bytes);
    return fingerprint.Value();
}

// Claims the disk space of the whole new content without changing the
// file's size, so that a full disk or a file-size limit fails the save before
// any old byte is touched, and a crash right after leaves no padding. Many
// file systems cannot reserve space (ext2, most network and FUSE mounts);
// the write then goes on unreserved, as its failure puts the old bytes back.
// False, with errno telling why, when the disk has no room.
bool ReserveSpace(int fd, off_t length) {
    if (length == 0)
        return true;
    int result;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    while (result != 0 && errno == EINTR);
    return result == 0 || (errno != ENOSPC && errno != EFBIG && errno != EDQUOT);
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

// What the file holds now, read back through the descriptor: only a file
// that is byte for byte the old text again lets the copy of it go.
struct FileNow {
    bool HoldsOld = false;
    FileVersion Version;
};

FileNow ReadBack(int fd, std::string_view old) {
    FileNow now;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return now;
    now.Version.Identity = IdentityOf(info);
    TextFingerprint fingerprint;
    std::array<char, 1 << 16> buffer;
    bool same = static_cast<std::size_t>(info.st_size) == old.size();
    for (off_t at = 0; at < info.st_size;) {
        const ssize_t got = ReadAllAt(fd, buffer.data(), buffer.size(), at);
        if (got <= 0)
            return now;
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        fingerprint.Update(piece);
        same = same && old.substr(static_cast<std::size_t>(at), piece.size()) == piece;
        at += got;
    }
    now.HoldsOld = same;
    now.Version.Fingerprint = fingerprint.Value();
    return now;
}

// The note that the write is under way, from before its first byte until the
// file holds a whole text again. A note already there was left by an earlier
// write that stopped part-way, which this one overwrites: the file holds no
// complete table now, and the version named there still does.
class UnfinishedNote {
  public:
    UnfinishedNote(std::string path, const std::string &version, std::string_view old,
                   std::string_view written)
        : path_(std::move(path)), earlier_(ReadUnfinishedSave(path_)) {
        UnfinishedSave note{version.substr(DirectoryPart(version).size()), FingerprintOf(old),
                            FingerprintOf(written)};
        if (earlier_) {
            note.Version = earlier_->Version;
            note.Old = earlier_->Old;
        }
        written_ = WriteUnfinishedSave(path_, note);
    }

    bool Written() const { return written_; }
    // The file holds the new text.
    void Done() { RemoveUnfinishedSave(path_); }
    // The file holds again what it held before this write.
    void Undone() {
        if (!earlier_)
            RemoveUnfinishedSave(path_);
    }

  private:
    std::string path_;
    std::optional<UnfinishedSave> earlier_;
    bool written_ = false;
};

} // namespace

FileIdentity WriteInPlace(const std::string &path, const std::string &target,
                          std::string_view bytes, OldContentKeeper *keeper,
                          const std::optional<struct stat> *examined) {
    // No O_TRUNC: the old content must survive until the new one is on disk,
    // and the file stays the same file with its links and permissions. A file
    // that the user may write but not read is still saved where nothing keeps
    // copies, but its old bytes cannot be read to be put back.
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
    // Another program put a file at the name since it was examined: a new
    // one made here by O_CREAT, where there was none, counts as none.
    if (examined &&
        (*examined ? info.st_dev != (*examined)->st_dev || info.st_ino != (*examined)->st_ino
                   : info.st_size != 0))
        throw ChangedElsewhereError(path);
    if (keeper && !readable)
        throw NoCopyError(path, {false, {}, EACCES}, info.st_size);
    const OldBytes old = readable ? ReadOldBytes(path, file.Get(), info) : OldBytes{};
    // Not one byte is overwritten before a copy of the old text is on disk:
    // a crash part-way would otherwise leave a table that exists nowhere.
    KeptForSave kept(keeper);
    KeptCopy copy{true, {}, 0};
    std::optional<UnfinishedNote> note;
    if (keeper) {
        const std::string_view oldView = old.View();
        copy = keeper->Keep({target, info, &oldView});
        if (!copy.Safe)
            throw NoCopyError(path, copy, old.Size);
        if (!copy.Path.empty()) {
            note.emplace(keeper->UnfinishedMarkPath(), copy.Path, old.View(), bytes);
            if (!note->Written()) {
                const int error = errno;
                note->Undone();
                throw NoCopyError(path, {false, DirectoryPart(copy.Path), error}, old.Size);
            }
        }
    }
    const off_t length = static_cast<off_t>(bytes.size());
    if (!ReserveSpace(file.Get(), length)) {
        const int error = errno;
        if (note)
            note->Undone();
        throw WriteError(error);
    }
    if (!WriteAllAt(file.Get(), bytes, 0) || ::ftruncate(file.Get(), length) != 0 ||
        ::fsync(file.Get()) != 0 || ::fstat(file.Get(), &info) != 0) {
        const int error = errno;
        PutBack(file.Get(), old);
        const FileNow now = readable ? ReadBack(file.Get(), old.View()) : FileNow{};
        kept.Failed(now.HoldsOld);
        // A file left torn keeps its note, for the next start to tell.
        if (note && now.HoldsOld)
            note->Undone();
        if (now.HoldsOld || !keeper)
            throw WriteError(error);
        throw WriteLeftFileError(path, error, copy, now.Version);
    }
    kept.Succeeded();
    if (note)
        note->Done();
    return IdentityOf(info);
}
