#pragma once

#include <cstdio>
#include <memory>
#include <string>

// What a shell command prints on its standard output, once it has ended.
inline std::string OutputOf(const std::string &command) {
    std::unique_ptr<FILE, decltype(&::pclose)> output(::popen(command.c_str(), "r"), &::pclose);
    std::string text;
    char buffer[512];
    while (output && std::fgets(buffer, sizeof buffer, output.get()))
        text += buffer;
    return text;
}
