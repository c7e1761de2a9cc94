/*
 * Builds the exceptions that opening and saving raise, and returns them for the caller to throw.
 * The open, create and write errors join a fixed English text to the system's reason; the messages
 * about a kept copy, lack of memory or a change by another program are in Japanese. NoCopyError
 * chooses its message by the state of the kept copy, and on a full disk or quota asks the file
 * system how much room is missing.
 */
#include "files/FileErrors.h"

#include <cerrno>
#include <cstdio>
#include <sys/statvfs.h>

#include "files/FilePath.h"

namespace {

std::string FileNameOf(const std::string &path) {
    // The directory part ends with the last '/', so "/a/b.csv" gives "b.csv" and a path without
    // '/' comes back whole.
    return path.substr(DirectoryPart(path).size());
}

// A path beside the file as the user finds it from the file's folder.
std::string SeenFrom(const std::string &path, const std::string &where) {
    const std::string folder = DirectoryPart(path);
    return !folder.empty() && where.starts_with(folder) ? where.substr(folder.size()) : where;
}

// Rounded up, so that freeing what it says is always enough.
std::string RoomText(unsigned long long bytes) {
    constexpr unsigned long long KiB = 1024;
    constexpr unsigned long long MiB = 1024 * KiB;
    constexpr unsigned long long GiB = 1024 * MiB;
    char text[32];
    // Adding the divisor less one before the integer division rounds up; the larger units count in
    // tenths, so 1.5 MiB and one byte gives "1.6 MB".
    if (bytes < MiB)
        std::snprintf(text, sizeof text, "%llu KB", (bytes + KiB - 1) / KiB);
    else if (bytes < GiB)
        std::snprintf(text, sizeof text, "%.1f MB",
                      static_cast<double>((bytes * 10 + MiB - 1) / MiB) / 10);
    else
        std::snprintf(text, sizeof text, "%.1f GB",
                      static_cast<double>((bytes * 10 + GiB - 1) / GiB) / 10);
    return text;
}

// The copy, its list and the note of the write each take a block or more.
unsigned long long RoomMissing(const std::string &folder, off_t oldSize) {
    struct statvfs disk {};
    // If the folder cannot be queried, the part up to its last '/' is tried; when that fails too,
    // the old size alone serves as the estimate.
    if (::statvfs(folder.c_str(), &disk) != 0 &&
        ::statvfs(DirectoryPart(folder).empty() ? "." : DirectoryPart(folder).c_str(), &disk) != 0)
        return static_cast<unsigned long long>(oldSize);
    const unsigned long long block = disk.f_frsize ? disk.f_frsize : 4096;
    // With 4096-byte blocks, an old file of 10000 bytes takes 3 blocks, and 3 more make 24576
    // bytes.
    const unsigned long long needed =
        (static_cast<unsigned long long>(oldSize) + block - 1) / block * block + 3 * block;
    const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * block;
    // A quota can run out while the disk still has room. The difference would then wrap around,
    // being unsigned, so the whole need is given.
    return needed > free ? needed - free : needed;
}

bool RefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

EFOpenError OpenError(const std::string &path, int errorNumber) {
    return EFOpenError("Unable to open file \"" + path + "\": " + SystemErrorText(errorNumber));
}

EFCreateError CreateError(const std::string &path, int errorNumber) {
    return EFCreateError("Unable to create file \"" + path + "\": " + SystemErrorText(errorNumber));
}

EWriteError WriteError(int errorNumber) {
    return EWriteError("Stream write error: " + SystemErrorText(errorNumber));
}

EWriteError NoCopyError(const std::string &path, const KeptCopy &kept, off_t oldSize) {
    const std::string notSaved = FileNameOf(path) + "を保存していません。";
    // Tested first, because without a path the error number belongs to reading the old text, not
    // to making the copy.
    if (kept.Path.empty())
        return EWriteError(
            notSaved + "元の表を読めないため、控えを作れません: " + SystemErrorText(kept.Error));
    if (kept.Error == ENOSPC || kept.Error == EDQUOT)
        return EWriteError(notSaved + "元の表の控えを作るため、ディスクにあと" +
                           RoomText(RoomMissing(kept.Path, oldSize)) + "の空きが必要です");
    if (RefusesNewFiles(kept.Error)) {
        std::string folder = SeenFrom(path, kept.Path);
        if (!folder.ends_with('/'))
            folder += '/';
        return EWriteError(notSaved + "元の表の控えを置く" + folder +
                           "に新しいファイルを作れません: " + SystemErrorText(kept.Error));
    }
    return EWriteError(notSaved + "元の表の控えを作れません: " + SystemErrorText(kept.Error));
}

EWriteLeftFile WriteLeftFileError(const std::string &path, int errorNumber, const KeptCopy &kept,
                                  const FileVersion &left) {
    // Copied into a string, as the temporary exception that owns the text is gone after this
    // statement.
    const std::string reason = WriteError(errorNumber).what();
    if (kept.Path.empty())
        return EWriteLeftFile(reason, left);
    return EWriteLeftFile(reason + "\n保存前の表は" + SeenFrom(path, kept.Path) + "に残っています",
                          left);
}

EWriteError OutOfMemoryError(const std::string &path) {
    return EWriteError("メモリが足りないため、" + FileNameOf(path) + "を保存していません");
}

EChangedElsewhere ChangedElsewhereError(const std::string &path) {
    return EChangedElsewhere(FileNameOf(path) + "は他のプログラムで変更されています");
}
