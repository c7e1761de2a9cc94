#include "files/FileVersion.h"

#include <cerrno>
#include <sys/stat.h>

#include "files/FileErrors.h"
#include "files/LineFile.h"

bool FileChangedSince(const std::string &path, const std::optional<FileVersion> &known) {
    struct stat info {};
    // A name that cannot be looked up, or that names no regular file, is
    // left to the save, which reports it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (!known)
        return true;
    if (IdentityOf(info) == known->Identity)
        return false;
    try {
        const FileBytes bytes = ReadFileBytes(path);
        TextFingerprint fingerprint;
        fingerprint.Update(bytes.View());
        return fingerprint.Value() != known->Fingerprint;
    } catch (const EFOpenError &) {
        return true;
    }
}
