#pragma once

#include <string>
#include <string_view>
#include <vector>

using LineList = std::vector<std::string>;

// How a file read by ReadLineFileWithEncoding was encoded, by its byte-order
// mark, so that a rewrite can keep the encoding.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    TextEncoding Encoding;
    LineList Lines;
};

// Reads a whole text file into lines under a shared lock; UTF-16 is converted
// to UTF-8. Raises EFOpenError.
LineList ReadLineFile(const std::string &path);
DecodedText ReadLineFileWithEncoding(const std::string &path);
// The whole file's bytes, read under a shared lock. Raises EFOpenError.
std::string ReadFileBytes(const std::string &path);

// Writes the lines, each followed by LF, in place under an exclusive lock.
// Raises EFCreateError and EWriteError.
void WriteLineFile(const std::string &path, const LineList &lines);
// Replaces the file's content with the bytes, in place under an exclusive
// lock. The new length is reserved on disk before the old content is
// touched, so a full disk or a size limit leaves the old content whole.
// Raises EFCreateError and EWriteError.
void WriteFileBytes(const std::string &path, std::string_view bytes);
