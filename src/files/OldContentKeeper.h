#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// The content a save is about to replace.
struct OldContent {
    // The file itself, symbolic links followed.
    const std::string &Target;
    const struct stat &Info;
    // The old bytes where the save has read them (a write in place, which
    // overwrites the file itself); otherwise the file still holds them
    // unchanged and is about to be renamed over, so it can be kept as it is.
    const std::string_view *Bytes;
};

// Keeps what a save replaces, before it is replaced.
class OldContentKeeper {
  public:
    virtual ~OldContentKeeper() = default;
    // How many of the file's hard links are copies kept by this keeper: they
    // are not links that a user made, which a rename would break.
    virtual nlink_t LinksKept(const struct stat &file) const = 0;
    // Never fails the save: a copy that cannot be kept is left out.
    virtual void Keep(const OldContent &old) noexcept = 0;
};
