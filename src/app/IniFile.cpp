/*
 * Ties the settings content in memory to its file on disk. The constructor loads the content and
 * remembers the encoding, reads are answered from memory alone, and UpdateFile encodes everything
 * and writes it when the bytes differ.
 */
#include "app/IniFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

#include "app/LineEncoder.h"
#include "files/FileErrors.h"
#include "files/FileReplacement.h"

namespace {

// Only ENOENT counts as missing. A file that cannot be examined for another reason, such as a
// denied folder, does not, so the constructor passes the open error on instead of starting empty.
bool FileIsMissing(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// A file that cannot be opened counts as different, so UpdateFile goes on to the write, which then
// creates the file or raises its own error.
bool FileHolds(const std::string &path, std::string_view bytes) {
    try {
        return ReadFileBytes(path).View() == bytes;
    } catch (const EFOpenError &) {
        return false;
    }
}

} // namespace

// For a missing file the members keep their initial state, empty content in UTF-8, and the first
// write creates the file that way.
TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    try {
        DecodedText text = ReadLineFileWithEncoding(fileName_);
        encoding_ = text.Encoding;
        content_ = IniContent::FromLines(text.Lines);
    } catch (const EFOpenError &) {
        if (!FileIsMissing(fileName_)) {
            throw;
        }
    }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    return content_.ReadString(section, key, defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    return content_.ReadInteger(section, key, defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    content_.SetValue(section, key, value);
    UpdateFile();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    SetInteger(section, key, value);
    UpdateFile();
}

void TIniFile::SetInteger(std::string_view section, std::string_view key, std::int32_t value) {
    content_.SetValue(section, key, std::to_string(value));
}

void TIniFile::UpdateFile() {
    // A file that already holds these bytes is left alone, so that closing
    // never fails over settings that are on disk already, in a full or
    // read-only folder for one.
    const std::string bytes = EncodeLines(encoding_, content_.ToLines());
    if (FileHolds(fileName_, bytes))
        return;
    WriteFileBytes(fileName_, bytes);
}
