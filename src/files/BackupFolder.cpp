#include "files/BackupFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "files/FileDescriptor.h"
#include "files/FileWrite.h"
#include "files/LineFile.h"

namespace {

// Versions are told apart by their names alone, so a file that the user puts
// into the folder under another name is never counted or removed.
struct VersionName {
    std::string Stamp;
    unsigned long Counter;
    std::string Name;
};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// stem-YYYYMMDD-HHMMSS[-N]extension
std::optional<VersionName> ParseVersionName(const std::string &name, const std::string &stem,
                                            const std::string &extension) {
    const std::size_t stampLength = 15;
    std::string_view rest(name);
    if (rest.size() < stem.size() + 1 + stampLength + extension.size() ||
        rest.substr(0, stem.size()) != stem || rest[stem.size()] != '-' ||
        rest.substr(rest.size() - extension.size()) != extension)
        return std::nullopt;
    rest = rest.substr(stem.size() + 1, rest.size() - stem.size() - 1 - extension.size());
    const std::string_view stamp = rest.substr(0, stampLength);
    if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9)))
        return std::nullopt;
    rest = rest.substr(stampLength);
    unsigned long counter = 1;
    if (!rest.empty()) {
        if (rest[0] != '-' || !AllDigits(rest.substr(1)) || rest.size() > 10)
            return std::nullopt;
        counter = std::strtoul(std::string(rest.substr(1)).c_str(), nullptr, 10);
    }
    return VersionName{std::string(stamp), counter, name};
}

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

} // namespace

BackupFolder::BackupFolder(std::string folder, std::string stem, std::string extension)
    : folder_(std::move(folder)), stem_(std::move(stem)), extension_(std::move(extension)) {}

std::vector<std::string> BackupFolder::Versions() const {
    std::vector<VersionName> found;
    if (DIR *dir = ::opendir(folder_.c_str())) {
        while (const dirent *entry = ::readdir(dir))
            if (auto version = ParseVersionName(entry->d_name, stem_, extension_))
                found.push_back(std::move(*version));
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(), [](const VersionName &a, const VersionName &b) {
        return std::tie(a.Stamp, a.Counter) < std::tie(b.Stamp, b.Counter);
    });
    std::vector<std::string> names;
    for (VersionName &version : found)
        names.push_back(std::move(version.Name));
    return names;
}

nlink_t BackupFolder::LinksKept(const struct stat &file) const {
    nlink_t links = 0;
    for (const std::string &name : Versions()) {
        struct stat info {};
        if (::lstat((folder_ + "/" + name).c_str(), &info) == 0 && SameFile(info, file))
            ++links;
    }
    return links;
}

void BackupFolder::Keep(const OldContent &old) noexcept {
    try {
        // A save cut short after keeping the file, before replacing it,
        // has kept this very file already.
        if (LinksKept(old.Info) > 0)
            return;
        if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST)
            return;
        const std::string stamp = LocalStamp(now_ ? now_() : std::time(nullptr));
        if ((old.Bytes == nullptr && KeepLink(old, stamp)) || KeepCopy(old, stamp))
            RemoveOldest();
    } catch (...) {
        // Out of memory, say: the save goes on without the copy.
    }
}

bool BackupFolder::KeepLink(const OldContent &old, const std::string &stamp) const {
    return PlaceUnderFreeName(old.Target, stamp);
}

// Where no hard link can be made (another file system, one without links) or
// the file is about to be overwritten in place, its bytes go to a new file.
bool BackupFolder::KeepCopy(const OldContent &old, const std::string &stamp) const {
    FileBytes read;
    std::string_view bytes;
    if (old.Bytes != nullptr) {
        bytes = *old.Bytes;
    } else {
        read = ReadFileBytes(old.Target);
        bytes = read.View();
    }
    const std::string copy = folder_ + "/." + stem_ + extension_ + ".copying";
    {
        const FileDescriptor file(::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                         old.Info.st_mode & 0666));
        if (!file.IsOpen())
            return false;
        if (!WriteAllAt(file.Get(), bytes, 0) || ::fsync(file.Get()) != 0) {
            ::unlink(copy.c_str());
            return false;
        }
    }
    const bool placed = PlaceUnderFreeName(copy, stamp);
    ::unlink(copy.c_str());
    return placed;
}

// A link fails rather than replace a name that exists, so two saves in one
// second, even in two windows, never take one name.
bool BackupFolder::PlaceUnderFreeName(const std::string &source, const std::string &stamp) const {
    for (unsigned counter = 1; counter < 1000; ++counter) {
        const std::string name = folder_ + "/" + stem_ + "-" + stamp +
                                 (counter > 1 ? "-" + std::to_string(counter) : "") + extension_;
        if (::link(source.c_str(), name.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void BackupFolder::RemoveOldest() const {
    const std::vector<std::string> versions = Versions();
    for (std::size_t i = 0; i + KeptVersions < versions.size(); ++i)
        ::unlink((folder_ + "/" + versions[i]).c_str());
}
