#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "files/TextFingerprint.h"

// The content a save is about to replace.
struct OldContent {
    // The file itself, symbolic links followed.
    const std::string &Target;
    const struct stat &Info;
    // The old bytes where the save has read them (a write in place, which
    // overwrites the file itself); otherwise the file still holds them
    // unchanged and is about to be renamed over, so it can be kept as it is.
    const std::string_view *Bytes;
    // Of the old bytes, where the caller knows it.
    std::optional<TextFingerprintValue> Fingerprint = std::nullopt;
};

// What Keep made of the old content.
struct KeptCopy {
    // The old bytes stand whole and on disk elsewhere, or there were none
    // worth keeping: only then may a write in place overwrite them.
    bool Safe = false;
    // The version that holds them, where one does; where none could be
    // made, the folder it was to go in.
    std::string Path;
    // Why none could be made: the error number of the step that failed.
    int Error = 0;
};

// Keeps what a save replaces, before it is replaced. Keep comes before the
// file is changed; then Settle, once the save has succeeded, Withdraw, when
// it has failed with the old content still in place, or Retain, when it has
// failed and the copy holds text that exists nowhere else.
class OldContentKeeper {
  public:
    virtual ~OldContentKeeper() = default;
    // How many of the file's hard links are names kept by this keeper: they
    // are not links that a user made, which a rename would break.
    virtual nlink_t LinksKept(const struct stat &file) const = 0;
    // Never raises: a copy that cannot be kept is reported as not safe, and
    // a save by rename goes on without it. Before a write in place, every
    // name the keeper holds for the file itself is first given a file of its
    // own, so the write changes nothing kept.
    virtual KeptCopy Keep(const OldContent &old) noexcept = 0;
    // The save failed: what Keep added goes again.
    virtual void Withdraw() noexcept = 0;
    // The save failed after it had changed the file: what Keep added stays.
    virtual void Retain() noexcept = 0;
    // The save succeeded: what is no longer to be kept goes.
    virtual void Settle() noexcept = 0;
    // Where a write in place notes that it is under way, beside the copies,
    // so that the next start can tell a file that it left torn.
    virtual std::string UnfinishedMarkPath() const = 0;
};

// Withdraws what the keeper kept for a save unless the save got through.
class KeptForSave {
  public:
    explicit KeptForSave(OldContentKeeper *keeper) : keeper_(keeper) {}
    ~KeptForSave() {
        if (keeper_)
            keeper_->Withdraw();
    }
    KeptForSave(const KeptForSave &) = delete;
    KeptForSave &operator=(const KeptForSave &) = delete;

    void Succeeded() {
        if (keeper_)
            keeper_->Settle();
        keeper_ = nullptr;
    }
    void Failed(bool oldContentInPlace) {
        if (keeper_ && !oldContentInPlace)
            keeper_->Retain();
        else if (keeper_)
            keeper_->Withdraw();
        keeper_ = nullptr;
    }

  private:
    OldContentKeeper *keeper_;
};
