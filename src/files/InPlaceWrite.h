#pragma once

#include <string>
#include <string_view>

// Writes the bytes over the file itself, keeping it the same file with its
// links, owner and permissions; creates it when it does not exist. Used only
// where a rename cannot keep the file as the user has it. A crash part way
// leaves a mixed file, but a full disk or a file-size limit fails the write
// before any old byte is lost.
// Raises EFCreateError (naming path) and EWriteError.
void WriteInPlace(const std::string &path, const std::string &target, std::string_view bytes);
