#pragma once

#include <string>

#include "DefaultSettingsIni.h"

// The settings file that a close writes when none existed: data/Haruvest.ini.
inline const std::string DefaultSettingsText(reinterpret_cast<const char *>(DefaultSettingsIni),
                                             sizeof DefaultSettingsIni);

// The bytes of UTF-16 text in little-endian order, for building test files
// without going through the code under test.
inline std::string Utf16LEBytes(const std::u16string &text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
