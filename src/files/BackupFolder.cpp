#include "files/BackupFolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/FileRead.h"
#include "files/FileWrite.h"
#include "files/StandingVersions.h"

namespace {

std::string LocalStamp(std::time_t time) {
    struct tm local {};
    char text[32] = "00000000-000000";
    if (::localtime_r(&time, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TextFingerprintValue FingerprintOf(std::string_view bytes) {
    TextFingerprint fingerprint;
    fingerprint.Update(bytes);
    return fingerprint.Value();
}

// The names in the folder that stand for the file.
std::vector<std::string> NamesOf(int folder, const struct stat &file) {
    std::vector<std::string> names;
    const int listed = ::dup(folder);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (dir == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && SameFile(info, file))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Writes the bytes as a new file under the name, on disk before it returns;
// a file left there by an earlier attempt goes first. False with errno
// telling why.
bool WriteNewFile(int folder, const std::string &name, std::string_view bytes, mode_t mode,
                  struct stat &made) {
    ::unlinkat(folder, name.c_str(), 0);
    const FileDescriptor file(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.IsOpen())
        return false;
    if (WriteAllAt(file.Get(), bytes, 0) && ::fsync(file.Get()) == 0 &&
        ::fstat(file.Get(), &made) == 0)
        return true;
    const int error = errno;
    ::unlinkat(folder, name.c_str(), 0);
    errno = error;
    return false;
}

// Places the source under the name of the stamp and the first number from
// first on that is free, so two saves in one second, even in two windows,
// never take one name. place makes the name, failing with EEXIST where it is
// taken.
std::optional<KeptVersion>
PlaceUnderFreeName(const VersionNaming &naming, const std::string &stamp, std::uint64_t first,
                   const std::function<int(const std::string &)> &place) {
    for (std::uint64_t number = first; number < first + 1000 && number <= HighestVersionNumber;
         ++number) {
        const std::string name = NumberedVersionName(naming, stamp, number);
        if (place(name) == 0)
            return KeptVersion{number, stamp.substr(0, 8), 0, 0, 0, std::nullopt, name};
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The file being replaced, read without a lock of its own: the save holds
// the file's exclusive lock through another descriptor.
std::string ReadOldFile(const std::string &path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error("the old file cannot be read");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    if (ReadAllAt(file.Get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("the old file cannot be read");
    return bytes;
}

bool LinksUnsupported(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EXDEV ||
           error == EMLINK;
}

} // namespace

BackupFolder::BackupFolder(std::string folder, std::string stem, std::string extension)
    : folder_(std::move(folder)), naming_{std::move(stem), std::move(extension)} {}

// Hidden, so that they are never taken for versions.
std::string BackupFolder::ListName() const {
    return "." + naming_.Stem + naming_.Extension + ".versions";
}

std::string BackupFolder::CopyingName() const {
    return "." + naming_.Stem + naming_.Extension + ".copying";
}

int BackupFolder::OpenFolder() const {
    return ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

VersionList BackupFolder::StandingVersions(int folder) const {
    return ReadStandingVersions(folder, ListName(), naming_);
}

std::vector<std::string> BackupFolder::Versions() const {
    const FileDescriptor folder(OpenFolder());
    std::vector<KeptVersion> versions =
        folder.IsOpen() ? StandingVersions(folder.Get()).Versions : std::vector<KeptVersion>{};
    std::sort(versions.begin(), versions.end(), VersionSavedBefore);
    std::vector<std::string> names;
    for (KeptVersion &version : versions)
        names.push_back(std::move(version.Name));
    return names;
}

nlink_t BackupFolder::LinksKept(const struct stat &file) const {
    const FileDescriptor folder(OpenFolder());
    return folder.IsOpen() ? static_cast<nlink_t>(NamesOf(folder.Get(), file).size()) : 0;
}

KeptCopy BackupFolder::Keep(const OldContent &old) noexcept {
    try {
        return KeepVersion(old);
    } catch (...) {
        // Out of memory, say: a save by rename goes on without the copy.
        return {false, folder_, ENOMEM};
    }
}

KeptCopy BackupFolder::KeepVersion(const OldContent &old) {
    if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST)
        return {false, folder_, errno};
    folderFd_.Reset(OpenFolder());
    if (!folderFd_.IsOpen())
        return {false, folder_, errno};
    VersionList standing = StandingVersions(folderFd_.Get());
    list_ = std::move(standing.Versions);
    next_ = standing.Next;
    std::optional<TextFingerprintValue> fingerprint = old.Fingerprint;
    if (old.Bytes != nullptr) {
        fingerprint = FingerprintOf(*old.Bytes);
        if (const int error = Separate(*old.Bytes, old.Info, *fingerprint))
            return {false, folder_, error};
        if (old.Bytes->empty())
            return {true, {}, 0};
    } else if (const std::vector<std::string> names = NamesOf(folderFd_.Get(), old.Info);
               !names.empty()) {
        // A save cut short after keeping the file, before replacing it,
        // has kept this very file already.
        return {true, folder_ + "/" + names.front(), 0};
    } else if (!fingerprint) {
        // Another program wrote the file since the caller last knew it;
        // rare enough to read it once.
        fingerprint = FingerprintOf(ReadOldFile(old.Target));
    }
    if (const KeptVersion *newest = NewestHolding(fingerprint))
        return {true, folder_ + "/" + newest->Name, 0};
    const std::string stamp = LocalStamp(now_ ? now_() : std::time(nullptr));
    std::optional<KeptVersion> made = MakeVersion(old, stamp);
    if (!made)
        return {false, folder_, errno};
    made->Fingerprint = fingerprint;
    const std::string path = folder_ + "/" + made->Name;
    Record(std::move(*made));
    return {true, path, 0};
}

std::optional<KeptVersion> BackupFolder::MakeVersion(const OldContent &old,
                                                     const std::string &stamp) {
    if (old.Bytes != nullptr)
        return KeepCopy(*old.Bytes, old.Info.st_mode, stamp);
    if (std::optional<KeptVersion> linked = KeepLink(old, stamp))
        return linked;
    return KeepCopy(ReadOldFile(old.Target), old.Info.st_mode, stamp);
}

// The version comes after every other in the order of the saves; its number
// is never given again, even when a failed save withdraws it.
void BackupFolder::Record(KeptVersion made) {
    next_ = made.Sequence + 1;
    added_ = made.Name;
    list_.push_back(std::move(made));
    WriteList();
}

// A write in place would change every name that stands for the file; each
// such name in the folder is given a file of its own with the same bytes,
// renamed over it, before the write begins. Returns 0, or the error number
// where one could not be: the write would then change that version.
int BackupFolder::Separate(std::string_view bytes, const struct stat &file,
                           const TextFingerprintValue &fingerprint) {
    const std::vector<std::string> names = NamesOf(folderFd_.Get(), file);
    if (names.empty())
        return 0;
    const std::string copying = CopyingName();
    int error = 0;
    for (const std::string &name : names) {
        struct stat made {};
        if (!WriteNewFile(folderFd_.Get(), copying, bytes, file.st_mode & 0444, made) ||
            ::renameat(folderFd_.Get(), copying.c_str(), folderFd_.Get(), name.c_str()) != 0) {
            error = errno;
            ::unlinkat(folderFd_.Get(), copying.c_str(), 0);
            break;
        }
        for (KeptVersion &version : list_)
            if (version.Name == name) {
                version.Device = made.st_dev;
                version.Inode = made.st_ino;
                version.Size = made.st_size;
                version.Fingerprint = fingerprint;
            }
    }
    if (::fsync(folderFd_.Get()) != 0 && error == 0)
        error = errno;
    WriteList();
    return error;
}

// A save never keeps the bytes that the newest version holds already: a
// failed save tried again would otherwise push the history out.
const KeptVersion *
BackupFolder::NewestHolding(const std::optional<TextFingerprintValue> &fingerprint) const {
    const auto newest = std::max_element(list_.begin(), list_.end(), VersionSavedBefore);
    return fingerprint && newest != list_.end() && newest->Fingerprint == fingerprint ? &*newest
                                                                                      : nullptr;
}

std::optional<KeptVersion> BackupFolder::KeepLink(const OldContent &old, const std::string &stamp) {
    std::optional<KeptVersion> made =
        PlaceUnderFreeName(naming_, stamp, next_, [&](const std::string &name) {
            return ::linkat(AT_FDCWD, old.Target.c_str(), folderFd_.Get(), name.c_str(), 0);
        });
    if (made) {
        made->Device = old.Info.st_dev;
        made->Inode = old.Info.st_ino;
        made->Size = old.Info.st_size;
    }
    return made;
}

// The bytes go to a hidden file first, which is synced and then takes a
// free name; a file system without hard links (FAT) takes it by rename.
std::optional<KeptVersion> BackupFolder::KeepCopy(std::string_view bytes, mode_t mode,
                                                  const std::string &stamp) {
    const int folder = folderFd_.Get();
    const std::string copying = CopyingName();
    struct stat made {};
    if (!WriteNewFile(folder, copying, bytes, mode & 0444, made))
        return std::nullopt;
    std::optional<KeptVersion> placed =
        PlaceUnderFreeName(naming_, stamp, next_, [&](const std::string &name) {
            if (::linkat(folder, copying.c_str(), folder, name.c_str(), 0) == 0)
                return 0;
            if (errno == EEXIST || !LinksUnsupported(errno))
                return -1;
            struct stat taken {};
            if (::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
                return -1;
            }
            return ::renameat(folder, copying.c_str(), folder, name.c_str());
        });
    const int error = errno;
    ::unlinkat(folder, copying.c_str(), 0);
    errno = error;
    if (!placed)
        return std::nullopt;
    // Not on disk until the folder that names it is.
    if (::fsync(folder) != 0) {
        const int syncError = errno;
        ::unlinkat(folder, placed->Name.c_str(), 0);
        errno = syncError;
        return std::nullopt;
    }
    placed->Device = made.st_dev;
    placed->Inode = made.st_ino;
    placed->Size = made.st_size;
    return placed;
}

// By rename, so that a crash leaves the old list or the new one. A directory
// in the list's place is cleared away first, or no list would ever be kept.
bool BackupFolder::WriteList() const {
    const std::string listName = ListName();
    const std::string writing = listName + ".new";
    struct stat made {};
    if (!WriteNewFile(folderFd_.Get(), writing, VersionListText({list_, next_, false}), 0666, made))
        return false;
    const auto renamed = [&] {
        return ::renameat(folderFd_.Get(), writing.c_str(), folderFd_.Get(), listName.c_str()) == 0;
    };
    if (!renamed() && !((errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) &&
                        ClearListName(folderFd_.Get(), listName) && renamed())) {
        ::unlinkat(folderFd_.Get(), writing.c_str(), 0);
        return false;
    }
    return ::fsync(folderFd_.Get()) == 0;
}

void BackupFolder::Withdraw() noexcept {
    try {
        if (added_) {
            const auto added = std::find_if(list_.begin(), list_.end(), [&](const KeptVersion &v) {
                return v.Name == *added_;
            });
            if (added != list_.end()) {
                if (MayRemoveVersion(folderFd_.Get(), *added, naming_))
                    ::unlinkat(folderFd_.Get(), added->Name.c_str(), 0);
                list_.erase(added);
                WriteList();
            }
        }
    } catch (...) {
    }
    added_.reset();
    folderFd_.Close();
}

void BackupFolder::Retain() noexcept {
    added_.reset();
    folderFd_.Close();
}

// Hidden, beside the list.
std::string BackupFolder::UnfinishedMarkPath() const {
    return folder_ + "/." + naming_.Stem + naming_.Extension + ".unfinished";
}

void BackupFolder::Settle() noexcept {
    try {
        if (folderFd_.IsOpen()) {
            const std::vector<bool> kept = VersionsKept(list_);
            std::vector<KeptVersion> remaining;
            for (std::size_t i = 0; i < list_.size(); ++i) {
                if (kept[i])
                    remaining.push_back(std::move(list_[i]));
                else if (MayRemoveVersion(folderFd_.Get(), list_[i], naming_))
                    ::unlinkat(folderFd_.Get(), list_[i].Name.c_str(), 0);
            }
            if (remaining.size() != list_.size()) {
                list_ = std::move(remaining);
                WriteList();
            }
        }
    } catch (...) {
    }
    added_.reset();
    folderFd_.Close();
}
