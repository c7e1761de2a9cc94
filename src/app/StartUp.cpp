#include "app/StartUp.h"

#include <exception>
#include <unistd.h>

#include "files/FilePath.h"

std::string ExecutablePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectory() {
    return ExtractFileDir(ExecutablePath());
}

void StartUp(ProgramSettings &settings, HoldingsDocument &document, const std::string &directory) {
    // Settings that cannot be read must not hide the holdings: the error is
    // shown once the table is loaded, the import meanwhile uses the default
    // positions, and the close, with no settings object, writes nothing over
    // the user's file.
    std::exception_ptr settingsError;
    try {
        settings.Open(directory + "Haruvest.ini");
    } catch (const std::exception &) {
        settingsError = std::current_exception();
    }
    document.Open(directory + "Dorvanta.csv");
    if (settingsError)
        std::rethrow_exception(settingsError);
}
