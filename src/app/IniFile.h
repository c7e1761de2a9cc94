#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/IniContent.h"
#include "files/LineFile.h"

// The settings file: read whole when created, held in memory, and written
// back whole, in the encoding it was read in, after every value written or
// once after several set.
class TIniFile {
  public:
    // Reads the file; a file that does not exist gives an empty content and
    // is not created. Raises EFOpenError when the file exists but cannot be read.
    explicit TIniFile(std::string fileName);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    // Each raises what writing the file raises (EFCreateError, EWriteError).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Changes the value in memory only, as WriteInteger would; UpdateFile
    // then writes the whole content once, however many values changed.
    void SetInteger(std::string_view section, std::string_view key, std::int32_t value);
    void UpdateFile();

  private:
    std::string fileName_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    IniContent content_;
};
