#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "files/FileIdentity.h"
#include "files/OldContentKeeper.h"

// Writes the bytes over the file itself, keeping it the same file with its
// links, owner and permissions; creates it when it does not exist. Used only
// where a rename cannot keep the file as the user has it. The old bytes are
// read first and put back when any step of the write fails, so a failed save
// leaves exactly the old file; only a crash part way can leave a mix.
// The keeper, where given, is handed the old bytes before they are overwritten,
// and told afterwards whether the write got through.
// Where examined is given (what the caller found at target, nothing for no
// file), a file opened that is another raises EChangedElsewhere untouched.
// Returns the file as written. Raises EFCreateError (naming path) and EWriteError.
FileIdentity WriteInPlace(const std::string &path, const std::string &target,
                          std::string_view bytes, OldContentKeeper *keeper = nullptr,
                          const std::optional<struct stat> *examined = nullptr);
