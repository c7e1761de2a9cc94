#pragma once

#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

// Which file a name stood for and as what. Another program that replaces the
// file (an editor saving, a sync tool) gives the name another inode; one that
// writes it in place changes its change time, which, unlike the size and the
// modification time, no program can set back.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0;
    std::int64_t ChangedNanoseconds = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

inline FileIdentity IdentityOf(const struct stat &info) {
    return {info.st_dev,          info.st_ino,         info.st_size,        info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}
