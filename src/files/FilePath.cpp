#include "files/FilePath.h"

std::string ExtractFileDir(const std::string &path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}
