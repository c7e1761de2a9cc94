/*
 * Tells whether a file is still a known version. The identity from stat is compared first, which
 * needs no reading; only when it differs are the bytes fingerprinted, by path or through an open
 * descriptor.
 */
#include "files/FileVersion.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>

#include "files/FileErrors.h"
#include "files/FileRead.h"
#include "files/LineFile.h"

namespace {

bool HoldsVersion(const std::string &path, const struct stat &info, const FileVersion &version) {
    if (IdentityOf(info) == version.Identity)
        return true;
    try {
        const FileBytes bytes = ReadFileBytes(path);
        TextFingerprint fingerprint;
        fingerprint.Update(bytes.View());
        return fingerprint.Value() == version.Fingerprint;
    } catch (const EFOpenError &) {
        // Unreadable counts as not holding the version, so FileChangedSince reports a change and
        // FileStillHolds says no.
        return false;
    }
}

} // namespace

bool OpenFileHolds(int fd, const struct stat &info, const FileVersion &version) {
    if (IdentityOf(info) == version.Identity)
        return true;
    TextFingerprint fingerprint;
    std::array<char, 1 << 16> buffer;
    for (off_t at = 0;;) {
        const ssize_t got = ReadAllAt(fd, buffer.data(), buffer.size(), at);
        if (got < 0)
            return false;
        fingerprint.Update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        at += got;
        // A short read marks the end of the file. A file of exactly 65536 bytes takes a second
        // read, which returns 0 and adds nothing to the fingerprint.
        if (static_cast<std::size_t>(got) < buffer.size())
            return fingerprint.Value() == version.Fingerprint;
    }
}

bool FileChangedSince(const std::string &path, const std::optional<FileVersion> &known) {
    struct stat info {};
    // A name that cannot be looked up, or that names no regular file, is
    // left to the save, which reports it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // With nothing known, a regular file found here is itself the change.
    return !known || !HoldsVersion(path, info, *known);
}

bool FileStillHolds(const std::string &path, const FileVersion &version) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           HoldsVersion(path, info, version);
}
