#pragma once

#include <string>
#include <vector>

using LineList = std::vector<std::string>;

// How a file read by ReadLineFileWithEncoding was encoded, by its byte-order
// mark, so that a rewrite can keep the encoding.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    TextEncoding Encoding;
    LineList Lines;
};

// Reads a whole regular text file into lines under a shared lock; UTF-16 is
// converted to UTF-8. A FIFO, device or directory is refused at once, and a
// read error part way fails the whole read. Raises EFOpenError.
LineList ReadLineFile(const std::string &path);
DecodedText ReadLineFileWithEncoding(const std::string &path);
// The whole file's bytes, read under a shared lock. Raises EFOpenError.
std::string ReadFileBytes(const std::string &path);

// Writes the lines, each followed by LF, as WriteFileBytes writes bytes.
// Raises EFCreateError and EWriteError.
void WriteLineFile(const std::string &path, const LineList &lines);
