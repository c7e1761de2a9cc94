/*
 * Turns the note into a text of three lines and back: the version's name, then the old and the new
 * fingerprint as 32 hex digits each. Writing goes through a second file that is renamed over the
 * note, and reading gives nothing for a text that is not exactly of this shape.
 */
#include "files/UnfinishedSave.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FilePath.h"
#include "files/FileRead.h"
#include "files/FileWrite.h"

namespace {

std::string HexOf(const TextFingerprintValue &value) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(value[0]),
                  static_cast<unsigned long long>(value[1]));
    return text;
}

// from_chars stops at the first character that is no hex digit, so the end is compared too: a half
// beginning "12 " would otherwise pass as 0x12.
bool ReadHex(std::string_view text, TextFingerprintValue &value) {
    if (text.size() != 32)
        return false;
    for (std::size_t half = 0; half < 2; ++half) {
        const char *begin = text.data() + 16 * half;
        const auto [end, error] = std::from_chars(begin, begin + 16, value[half], 16);
        if (error != std::errc() || end != begin + 16)
            return false;
    }
    return true;
}

bool SyncFolderOf(const std::string &path) {
    const std::string folder = DirectoryPart(path);
    const FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.IsOpen() && ::fsync(dir.Get()) == 0;
}

} // namespace

bool WriteUnfinishedSave(const std::string &path, const UnfinishedSave &note) {
    const std::string text = note.Version + "\n" + HexOf(note.Old) + "\n" + HexOf(note.New) + "\n";
    // Written afresh and renamed into place, so that a crash leaves the
    // earlier note or this one, never half of one.
    const std::string writing = path + ".new";
    ::unlink(writing.c_str());
    // The unlink above clears what an interrupted write left, since O_EXCL refuses a name that
    // exists.
    const FileDescriptor file(
        ::open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.IsOpen())
        return false;
    // The order matters: the bytes are synced before the rename, or a power cut could leave the
    // name on an incomplete file, and the folder after it, or the rename itself could be lost.
    if (!WriteAllAt(file.Get(), text, 0) || ::fsync(file.Get()) != 0 ||
        ::rename(writing.c_str(), path.c_str()) != 0 || !SyncFolderOf(path)) {
        const int error = errno;
        ::unlink(writing.c_str());
        errno = error;
        return false;
    }
    return true;
}

std::optional<UnfinishedSave> ReadUnfinishedSave(const std::string &path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe, which S_ISREG
    // then refuses.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > 4096)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    if (ReadAllAt(file.Get(), text.data(), text.size(), 0) != info.st_size)
        return std::nullopt;
    const std::size_t first = text.find('\n');
    // Two lines of 32 digits and a line break follow the name: after a name of 35 characters the
    // text is 35 + 1 + 66 = 102 bytes. This keeps positions 32 and 65 below inside the text.
    if (first == std::string::npos || first == 0 || text.size() != first + 1 + 2 * 33)
        return std::nullopt;
    UnfinishedSave note;
    note.Version = text.substr(0, first);
    // A name in the folder, never a way out of it.
    if (note.Version.find('/') != std::string::npos || note.Version[0] == '.')
        return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(first + 1);
    if (rest[32] != '\n' || rest[65] != '\n' || !ReadHex(rest.substr(0, 32), note.Old) ||
        !ReadHex(rest.substr(33, 32), note.New))
        return std::nullopt;
    return note;
}

void RemoveUnfinishedSave(const std::string &path) {
    if (::unlink(path.c_str()) == 0)
        static_cast<void>(SyncFolderOf(path));
}
