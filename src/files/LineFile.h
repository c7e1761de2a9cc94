#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"
#include "files/LineData.h"
#include "memory/LargeMemory.h"

// Reads a whole regular text file into lines under a shared lock; UTF-16 is
// converted to UTF-8. A FIFO, device or directory is refused at once, and a
// read error part way fails the whole read. Raises EFOpenError.
LineList ReadLineFile(const std::string &path);
DecodedText ReadLineFileWithEncoding(const std::string &path);
// A whole file's bytes, in a block that a table's text store can take over:
// a NUL in front of them, at Block.Data()[0], and room for one more byte
// after them.
struct FileBytes {
    LargeBytes Block;
    std::size_t Size = 0;
    // The file as it stood once its bytes had been read.
    FileIdentity Identity;

    std::string_view View() const { return {Block.Data() + 1, Size}; }
};

// The whole file's bytes, read under a shared lock. Raises EFOpenError.
FileBytes ReadFileBytes(const std::string &path);

// A text laid out as ReadFileBytes lays out a file's bytes, with no file
// behind it.
FileBytes BytesOfText(std::string_view text);

// Writes the lines, each followed by LF, as WriteFileBytes writes bytes.
// Raises EFCreateError and EWriteError.
void WriteLineFile(const std::string &path, const LineList &lines);
