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

// Whether the name still stands for the file that was put there: a file the
// user has put in its place is not the program's to remove.
bool StillStands(int folder, const KeptVersion &version) {
    struct stat info {};
    return ::fstatat(folder, version.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) && info.st_dev == version.Device && info.st_ino == version.Inode &&
           info.st_size == version.Size;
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

// Links the source under the first free name of the stamp, so two saves in
// one second, even in two windows, never take one name. place makes the
// name, failing with EEXIST where it is taken.
std::optional<std::string>
PlaceUnderFreeName(const std::string &stem, const std::string &stamp, const std::string &extension,
                   const std::function<int(const std::string &)> &place) {
    for (unsigned counter = 1; counter < 1000; ++counter) {
        const std::string name =
            stem + "-" + stamp + (counter > 1 ? "-" + std::to_string(counter) : "") + extension;
        if (place(name) == 0)
            return name;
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
    : folder_(std::move(folder)), stem_(std::move(stem)), extension_(std::move(extension)) {}

// Hidden, so that they are never taken for versions.
std::string BackupFolder::ListName() const {
    return "." + stem_ + extension_ + ".versions";
}

std::string BackupFolder::CopyingName() const {
    return "." + stem_ + extension_ + ".copying";
}

int BackupFolder::OpenFolder() const {
    return ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::vector<KeptVersion> BackupFolder::StandingVersions(int folder) const {
    std::vector<KeptVersion> versions;
    const std::string listName = ListName();
    const FileDescriptor list(
        ::openat(folder, listName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!list.IsOpen() || ::fstat(list.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return versions;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = ::pread(list.Get(), text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    for (KeptVersion &version : ParseVersionList(text))
        if (StillStands(folder, version))
            versions.push_back(std::move(version));
    return versions;
}

std::vector<std::string> BackupFolder::Versions() const {
    const FileDescriptor folder(OpenFolder());
    std::vector<KeptVersion> versions =
        folder.IsOpen() ? StandingVersions(folder.Get()) : std::vector<KeptVersion>{};
    std::sort(versions.begin(), versions.end(),
              [](const KeptVersion &a, const KeptVersion &b) { return a.Sequence < b.Sequence; });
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
    list_ = StandingVersions(folderFd_.Get());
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
    made->Day = stamp.substr(0, 8);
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

// The version comes after every other in the order of the saves.
void BackupFolder::Record(KeptVersion made) {
    std::uint64_t newest = 0;
    for (const KeptVersion &version : list_)
        newest = std::max(newest, version.Sequence);
    made.Sequence = newest + 1;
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
    const auto newest = std::max_element(
        list_.begin(), list_.end(),
        [](const KeptVersion &a, const KeptVersion &b) { return a.Sequence < b.Sequence; });
    return fingerprint && newest != list_.end() && newest->Fingerprint == fingerprint ? &*newest
                                                                                      : nullptr;
}

std::optional<KeptVersion> BackupFolder::KeepLink(const OldContent &old, const std::string &stamp) {
    const std::optional<std::string> name =
        PlaceUnderFreeName(stem_, stamp, extension_, [&](const std::string &name) {
            return ::linkat(AT_FDCWD, old.Target.c_str(), folderFd_.Get(), name.c_str(), 0);
        });
    if (!name)
        return std::nullopt;
    return KeptVersion{0,    {}, old.Info.st_dev, old.Info.st_ino, old.Info.st_size, std::nullopt,
                       *name};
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
    const std::optional<std::string> name =
        PlaceUnderFreeName(stem_, stamp, extension_, [&](const std::string &name) {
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
    if (!name)
        return std::nullopt;
    // Not on disk until the folder that names it is.
    if (::fsync(folder) != 0) {
        const int syncError = errno;
        ::unlinkat(folder, name->c_str(), 0);
        errno = syncError;
        return std::nullopt;
    }
    return KeptVersion{0, {}, made.st_dev, made.st_ino, made.st_size, std::nullopt, *name};
}

// By rename, so that a crash leaves the old list or the new one.
bool BackupFolder::WriteList() const {
    const std::string listName = ListName();
    const std::string writing = listName + ".new";
    struct stat made {};
    if (!WriteNewFile(folderFd_.Get(), writing, VersionListText(list_), 0666, made))
        return false;
    if (::renameat(folderFd_.Get(), writing.c_str(), folderFd_.Get(), listName.c_str()) != 0) {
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
                if (StillStands(folderFd_.Get(), *added))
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
    return folder_ + "/." + stem_ + extension_ + ".unfinished";
}

void BackupFolder::Settle() noexcept {
    try {
        if (folderFd_.IsOpen()) {
            const std::vector<bool> kept = VersionsKept(list_);
            std::vector<KeptVersion> remaining;
            for (std::size_t i = 0; i < list_.size(); ++i) {
                if (kept[i])
                    remaining.push_back(std::move(list_[i]));
                else if (StillStands(folderFd_.Get(), list_[i]))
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
