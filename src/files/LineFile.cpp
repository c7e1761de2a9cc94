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
#include "files/FileRead.h"
#include "files/FileReplacement.h"
#include "files/LineData.h"
#include "files/RegularFile.h"

namespace {

// Reads until the file ends, whatever size it reported: ReadAll goes on
// through reads that return fewer bytes than asked for (no single read passes
// 2 GiB), so less than the room left is the end. A read error fails the whole read: a table cut
// short at the error would look complete. The size the file reports sizes the buffer, so that it is
// read without copying, and the block is never zeroed first.
FileBytes ReadWholeFile(const std::string &path, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw OpenError(path, errno);
    // The NUL in front, the bytes, one spare byte, and one more so that a file
    // of the size it reports ends with a read of nothing, not a regrowth.
    // A quarter more is left for the texts a table loaded from the bytes
    // gains later; room never written takes no memory.
    const size_t size = static_cast<size_t>(info.st_size);
    FileBytes data{LargeBytes(size + size / 4 + 3), 0, {}};
    data.Block.Data()[0] = '\0';
    for (;;) {
        const size_t used = 1 + data.Size;
        if (used + 1 == data.Block.Capacity())
            data.Block.Resize(data.Block.Capacity() * 2);
        const size_t room = data.Block.Capacity() - used - 1;
        const ssize_t got = ReadAll(fd, data.Block.Data() + used, room);
        if (got < 0)
            throw OpenError(path, errno);
        data.Size += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < room)
            break;
    }
    if (::fstat(fd, &info) != 0)
        throw OpenError(path, errno);
    data.Identity = IdentityOf(info);
    return data;
}

} // namespace

FileBytes ReadFileBytes(const std::string &path) {
    const FileDescriptor file(OpenRegularFile(path, O_RDONLY));
    if (!file.IsOpen() || LockConflicts(file.Get(), LOCK_SH))
        throw OpenError(path, errno);
    return ReadWholeFile(path, file.Get());
}

DecodedText ReadLineFileWithEncoding(const std::string &path) {
    return SplitLineData(ReadFileBytes(path).View());
}

LineList ReadLineFile(const std::string &path) {
    return std::move(ReadLineFileWithEncoding(path).Lines);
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
