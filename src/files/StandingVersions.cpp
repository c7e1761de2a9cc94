#include "files/StandingVersions.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileDescriptor.h"
#include "files/FileRead.h"

namespace {

// Far beyond the list of any history; a larger file is no list.
constexpr std::size_t LongestList = 1 << 20;

bool StillStands(const struct stat &info, const KeptVersion &version) {
    return S_ISREG(info.st_mode) && info.st_dev == version.Device && info.st_ino == version.Inode &&
           info.st_size == version.Size;
}

bool StillStands(int folder, const KeptVersion &version) {
    struct stat info {};
    return ::fstatat(folder, version.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           StillStands(info, version);
}

// The list's text; damaged where the name holds something else than a file,
// or more than any list.
VersionList ReadList(int folder, const std::string &listName) {
    const FileDescriptor file(
        ::openat(folder, listName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen() && errno == ENOENT)
        return {};
    struct stat info {};
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {{}, 1, true};
    std::string text(std::min(static_cast<std::size_t>(info.st_size), LongestList), '\0');
    const ssize_t got = ReadAllAt(file.Get(), text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    VersionList list = ParseVersionList(text);
    list.Damaged = list.Damaged || got < 0 || static_cast<std::size_t>(info.st_size) > LongestList;
    return list;
}

// Of the bytes of the file under the name, while it is the file described.
std::optional<TextFingerprintValue> FingerprintOfFile(int folder, const std::string &name,
                                                      const KeptVersion &described) {
    const FileDescriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !StillStands(info, described))
        return std::nullopt;
    TextFingerprint fingerprint;
    std::string piece(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), 1 << 20), '\0');
    for (off_t at = 0; at < info.st_size;) {
        const ssize_t got = ReadAllAt(file.Get(), piece.data(), piece.size(), at);
        if (got <= 0)
            return std::nullopt;
        fingerprint.Update(std::string_view(piece.data(), static_cast<std::size_t>(got)));
        at += got;
    }
    return fingerprint.Value();
}

// The files in the folder named as versions that the list lacks.
void TakeInUnlisted(int folder, const VersionNaming &naming, VersionList &list) {
    std::set<std::string> listed;
    for (const KeptVersion &version : list.Versions)
        listed.insert(version.Name);
    const int listing = ::dup(folder);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::optional<VersionNameParts> parts = ParseVersionName(naming, name);
        struct stat info {};
        if (!parts || listed.count(name) != 0 ||
            ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        // Without a number, a version of an earlier release, older than any
        // numbered one; its place among those of its kind is its name's.
        KeptVersion version{parts->Number.value_or(0),
                            parts->Day,
                            info.st_dev,
                            info.st_ino,
                            info.st_size,
                            std::nullopt,
                            name};
        version.Fingerprint = FingerprintOfFile(folder, name, version);
        if (version.Fingerprint)
            list.Versions.push_back(std::move(version));
    }
    ::closedir(dir);
}

} // namespace

VersionList ReadStandingVersions(int folder, const std::string &listName,
                                 const VersionNaming &naming) {
    VersionList list = ReadList(folder, listName);
    // A line for a file not named as a version (the user's notes, say) is
    // not a version: it neither counts in the history nor is ever removed.
    std::erase_if(list.Versions, [&](const KeptVersion &version) {
        return !ParseVersionName(naming, version.Name) || !StillStands(folder, version);
    });
    for (KeptVersion &version : list.Versions) {
        if (const std::optional<VersionNameParts> parts = ParseVersionName(naming, version.Name);
            parts && parts->Number)
            version.Sequence = *parts->Number;
        // An early release listed some versions without a fingerprint; read
        // once, they go by the rule like any other instead of staying for
        // good.
        if (!version.Fingerprint)
            version.Fingerprint = FingerprintOfFile(folder, version.Name, version);
    }
    if (list.Damaged)
        TakeInUnlisted(folder, naming, list);
    for (const KeptVersion &version : list.Versions)
        list.Next = std::max(list.Next, version.Sequence + 1);
    return list;
}

bool MayRemoveVersion(int folder, const KeptVersion &version, const VersionNaming &naming) {
    return ParseVersionName(naming, version.Name) && version.Fingerprint &&
           FingerprintOfFile(folder, version.Name, version) == version.Fingerprint;
}

bool ClearListName(int folder, const std::string &listName) {
    if (::unlinkat(folder, listName.c_str(), AT_REMOVEDIR) == 0)
        return true;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string aside =
            listName + ".damaged" + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        struct stat taken {};
        if (::fstatat(folder, aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        return ::renameat(folder, listName.c_str(), folder, aside.c_str()) == 0;
    }
    return false;
}
