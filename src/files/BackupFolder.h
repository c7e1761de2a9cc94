#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "files/OldContentKeeper.h"

// Earlier versions of a file, in a folder beside it: "Dorvanta.csv" is kept
// as backup/Dorvanta-20261215-204400.csv, named by the local time of the save
// that replaced it, with -2, -3, ... added when two saves fall in one second.
// Only the newest few are kept. The old file itself becomes the copy where
// it can (a hard link, as a save renames the new file over the name), so a
// large file costs no copying; where it cannot, its bytes are copied.
class BackupFolder : public OldContentKeeper {
  public:
    static constexpr std::size_t KeptVersions = 20;

    // folder: the folder's path, without a trailing '/'; stem and extension:
    // "Dorvanta" and ".csv".
    BackupFolder(std::string folder, std::string stem, std::string extension);

    nlink_t LinksKept(const struct stat &file) const override;
    void Keep(const OldContent &old) noexcept override;

    // The names of the versions kept, oldest first.
    std::vector<std::string> Versions() const;

    // The clock that names a version; the system's by default.
    void SetClock(std::time_t (*now)()) { now_ = now; }

  private:
    bool KeepLink(const OldContent &old, const std::string &stamp) const;
    bool KeepCopy(const OldContent &old, const std::string &stamp) const;
    bool PlaceUnderFreeName(const std::string &source, const std::string &stamp) const;
    void RemoveOldest() const;

    std::string folder_;
    std::string stem_;
    std::string extension_;
    std::time_t (*now_)() = nullptr;
};
