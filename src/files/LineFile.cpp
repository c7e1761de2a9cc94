#include "files/LineFile.h"

#include <cerrno>
#include <cstring>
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

// Reads what the file held when it was opened, as its size then says: a
// file that another program keeps appending to would otherwise be read on
// until memory runs out. A file cut shorter meanwhile ends the read where it
// ends. ReadAll goes on through reads that return fewer bytes than asked for
// (no single read passes 2 GiB). A read error fails the whole read: a table
// cut short at the error would look complete. The block is sized once, so
// that the file is read without copying, and is never zeroed first.
//
// The file's identity is the one it had when it was opened: a file changed
// during the read then no longer matches it, so a later save asks before
// it replaces what the table never held.
FileBytes ReadWholeFile(const std::string &path, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw OpenError(path, errno);
    // The NUL in front, the bytes, and one spare byte; a quarter more is
    // left for the texts a table loaded from the bytes gains later; room
    // never written takes no memory.
    const size_t size = static_cast<size_t>(info.st_size);
    FileBytes data{LargeBytes(size + size / 4 + 2), 0, IdentityOf(info)};
    data.Block.Data()[0] = '\0';
    const ssize_t got = ReadAll(fd, data.Block.Data() + 1, size);
    if (got < 0)
        throw OpenError(path, errno);
    data.Size = static_cast<size_t>(got);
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

FileBytes BytesOfText(std::string_view text) {
    FileBytes bytes{LargeBytes(text.size() + 2), text.size(), {}};
    bytes.Block.Data()[0] = '\0';
    std::memcpy(bytes.Block.Data() + 1, text.data(), text.size());
    return bytes;
}
