#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>

#include "files/FileIdentity.h"
#include "files/TextFingerprint.h"

// A file as this program last read or wrote it: which file it was, and the
// fingerprint of its bytes.
struct FileVersion {
    FileIdentity Identity;
    TextFingerprintValue Fingerprint{};
};

// Whether the file at path now holds something other than the version
// known, where nothing known means that there was no file. A file that is
// gone counts as unchanged: nothing in it can be lost. A file whose identity
// changed but whose bytes are the same (touched, or copied back) is
// unchanged too. A file that cannot be read to tell counts as changed.
bool FileChangedSince(const std::string &path, const std::optional<FileVersion> &known);

// Whether the open file, as fstat showed it, is the version known: the same
// file as it was, or one with the same bytes, read through the descriptor
// (a save holding the file's lock cannot open it again to read it).
bool OpenFileHolds(int fd, const struct stat &info, const FileVersion &version);

// Whether the file at path still holds the version: the same file as it was,
// or another with the same bytes. A file that is gone, or cannot be read to
// tell, does not.
bool FileStillHolds(const std::string &path, const FileVersion &version);
