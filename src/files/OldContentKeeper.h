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

// Keeps what a save replaces, before it is replaced. Keep comes before the
// file is changed; then either Settle, once the save has succeeded, or
// Withdraw, when it has failed.
class OldContentKeeper {
  public:
    virtual ~OldContentKeeper() = default;
    // How many of the file's hard links are names kept by this keeper: they
    // are not links that a user made, which a rename would break.
    virtual nlink_t LinksKept(const struct stat &file) const = 0;
    // Never fails the save: a copy that cannot be kept is left out. Before a
    // write in place, every name the keeper holds for the file itself is
    // first given a file of its own, so the write changes nothing kept.
    virtual void Keep(const OldContent &old) noexcept = 0;
    // The save failed: what Keep added goes again.
    virtual void Withdraw() noexcept = 0;
    // The save succeeded: what is no longer to be kept goes.
    virtual void Settle() noexcept = 0;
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

  private:
    OldContentKeeper *keeper_;
};
