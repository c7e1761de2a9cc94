#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/OldContentKeeper.h"
#include "files/VersionHistory.h"
#include "files/VersionList.h"
#include "files/VersionName.h"

// Earlier versions of a file, in a folder beside it: "Dorvanta.csv" is kept
// as backup/Dorvanta-20261215-204400-000042.csv, named as VersionNaming
// says. The folder keeps a list of its own (".Dorvanta.csv.versions") of
// each version it put there, in the order of the saves; the history reaches
// back as far as HistoryReach says, and only a file on that list, named as
// a version, still the very file that was put there with the bytes it had,
// is ever removed. A damaged list is rebuilt from the versions' names.
//
// The old file itself becomes the version where it can (a hard link, as a
// save renames the new file over the name), so a large file costs no
// copying; where it cannot, or where the file is about to be overwritten in
// place, its bytes are copied into a read-only file, which is on disk, the
// folder included, before the save goes on.
class BackupFolder : public OldContentKeeper {
  public:
    // folder: the folder's path, without a trailing '/'; stem and extension:
    // "Dorvanta" and ".csv".
    BackupFolder(std::string folder, std::string stem, std::string extension);

    nlink_t LinksKept(const struct stat &file) const override;
    KeptCopy Keep(const OldContent &old) noexcept override;
    void Withdraw() noexcept override;
    void Retain() noexcept override;
    void Settle() noexcept override;
    std::string UnfinishedMarkPath() const override;

    // The names of the versions kept, oldest save first.
    std::vector<std::string> Versions() const;

    // The clock that names a version; the system's by default.
    void SetClock(std::time_t (*now)()) { now_ = now; }

  private:
    std::string ListName() const;
    std::string CopyingName() const;
    int OpenFolder() const;
    VersionList StandingVersions(int folder) const;
    int Separate(std::string_view bytes, const struct stat &file,
                 const TextFingerprintValue &fingerprint);
    const KeptVersion *NewestHolding(const std::optional<TextFingerprintValue> &fingerprint) const;
    KeptCopy KeepVersion(const OldContent &old);
    std::optional<KeptVersion> MakeVersion(const OldContent &old, const std::string &stamp);
    void Record(KeptVersion made);
    std::optional<KeptVersion> KeepLink(const OldContent &old, const std::string &stamp);
    std::optional<KeptVersion> KeepCopy(std::string_view bytes, mode_t mode,
                                        const std::string &stamp);
    bool WriteList() const;

    std::string folder_;
    VersionNaming naming_;
    std::time_t (*now_)() = nullptr;
    // Between Keep and Settle or Withdraw: the folder and its list.
    FileDescriptor folderFd_{-1};
    std::vector<KeptVersion> list_;
    std::uint64_t next_ = 1;
    std::optional<std::string> added_;
};
