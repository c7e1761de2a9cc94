#include "files/LineFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/FileDescriptor.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/LineData.h"

namespace {

EFOpenError OpenError(const std::string &path) {
    return EFOpenError("Unable to open file \"" + path + "\": " + SystemErrorText(errno));
}

EFCreateError CreateError(const std::string &path) {
    return EFCreateError("Unable to create file \"" + path + "\": " + SystemErrorText(errno));
}

EWriteError WriteError() {
    return EWriteError("Stream write error");
}

// Reads until a read returns fewer bytes than asked for. The size the file
// reports sizes the buffer so that a regular file is read in one call; a read
// error ends the data where it stands.
std::string ReadAll(int fd) {
    struct stat info {};
    size_t capacity = 64 * 1024;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        capacity = static_cast<size_t>(info.st_size) + 1;
    std::string data(capacity, '\0');
    size_t length = 0;
    for (;;) {
        if (length == data.size())
            data.resize(data.size() * 2);
        const size_t asked = data.size() - length;
        const ssize_t got = ::read(fd, data.data() + length, asked);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        length += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < asked)
            break;
    }
    data.resize(length);
    return data;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return true;
}

// Another process that holds a lock on the existing file must not see it cut,
// so the lock is tried on a separate read-only descriptor before the file is
// opened for writing. A file that cannot be opened for reading skips the test.
void EnsureNoConflictingLock(const std::string &path) {
    const FileDescriptor probe(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (probe.IsOpen() && LockConflicts(probe.Get(), LOCK_EX))
        throw CreateError(path);
}

// Claims disk space for the whole new content while the old content is still
// whole, so that a full disk or a file-size limit fails the save before any
// old byte is lost. The C library already emulates the reservation where the
// file system lacks it; EOPNOTSUPP is left for files it cannot emulate on.
// There the part of the new content beyond the old end is written first: it
// needs every new block, and rewriting the old blocks afterwards needs none.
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
        result = ::posix_fallocate(fd, 0, newLength);
    while (result == EINTR);
    if (result == 0)
        return bytes.size();
    if (result == EOPNOTSUPP) {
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

std::string ReadFileBytes(const std::string &path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen() || LockConflicts(file.Get(), LOCK_SH))
        throw OpenError(path);
    return ReadAll(file.Get());
}

DecodedText ReadLineFileWithEncoding(const std::string &path) {
    return SplitLineData(ReadFileBytes(path));
}

LineList ReadLineFile(const std::string &path) {
    return std::move(ReadLineFileWithEncoding(path).Lines);
}

void WriteFileBytes(const std::string &path, std::string_view bytes) {
    EnsureNoConflictingLock(path);
    // No O_TRUNC: the old content must survive until the new one is sure to
    // fit, and the file stays the same file with its links and permissions.
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!file.IsOpen() || LockConflicts(file.Get(), LOCK_EX))
        throw CreateError(path);
    const size_t headLength = ReserveNewLength(file.Get(), bytes);
    if (!WriteAllAt(file.Get(), bytes.substr(0, headLength), 0))
        throw WriteError();
    if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0)
        throw WriteError();
    if (::fsync(file.Get()) != 0)
        throw WriteError();
}

void WriteLineFile(const std::string &path, const LineList &lines) {
    size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string &line : lines) {
        bytes += line;
        bytes += '\n';
    }
    WriteFileBytes(path, bytes);
}
