#pragma once

#include <string>

// The settings file that a close writes when none existed.
inline const std::string DefaultSettingsText = "[SBI]\n"
                                               "銘柄No=4\n"
                                               "銘柄=5\n"
                                               "保有株数=8\n"
                                               "取得単価=10\n"
                                               "予想1株配当=35\n";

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
