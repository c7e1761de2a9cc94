#include "app/IniFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

#include "app/LineEncoder.h"
#include "files/FileErrors.h"
#include "files/FileReplacement.h"

namespace {

bool FileIsMissing(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace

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
    WriteFileBytes(fileName_, EncodeLines(encoding_, content_.ToLines()));
}
