#pragma once

#include <cstdio>
#include <memory>
#include <string>

// What a shell command prints on its standard output, once it has ended.
inline std::string OutputOf(const std::string &command) {
    // A deleter of its own: as a function pointer type, pclose would lose the
    // attributes of its declaration, which newer compilers warn about.
    struct PipeCloser {
        void operator()(FILE *pipe) const { ::pclose(pipe); }
    };
    std::unique_ptr<FILE, PipeCloser> output(::popen(command.c_str(), "r"));
    std::string text;
    char buffer[512];
    while (output && std::fgets(buffer, sizeof buffer, output.get()))
        text += buffer;
    return text;
}
