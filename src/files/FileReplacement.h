#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "files/FileIdentity.h"
#include "files/FileVersion.h"
#include "files/OldContentKeeper.h"
#include "files/TextSink.h"

// Replaces the file's content with the bytes. Where it can, it writes a new
// file beside the real one (a symbolic link is followed to it), gives it the
// old file's permissions and owner, and renames it over the old file, so that
// at every moment, crash or power cut included, the file holds either the
// whole old content or the whole new one. Where a rename would change the
// file as the user has it (the directory may not be written, the file has
// further hard links, or its owner cannot be kept) it writes in place, and
// a failure there puts the old bytes back. Any other failure to prepare the
// new file fails the save with the old file untouched. Another process
// holding a lock on the existing file fails the save before anything is
// written. Only a regular file is ever replaced. A keeper, where given, keeps
// the old content before it is replaced.
// Returns the file as written. Raises EFCreateError and EWriteError.
FileIdentity WriteFileBytes(const std::string &path, std::string_view bytes);
// The same for a text handed over in pieces. Where the caller says what it
// knows the file to be (expected; nothing in it: no file), only that is
// replaced: another program's file or change found at any moment of the
// save, before it writes or when it puts its file in place, fails the save
// with EChangedElsewhere and stays, at its name or as the version kept.
FileIdentity WriteFileBytes(const std::string &path, const TextPieces &text,
                            OldContentKeeper *keeper = nullptr,
                            const std::optional<FileVersion> *expected = nullptr);
