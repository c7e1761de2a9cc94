#include "ui/ExceptionText.h"

#include <climits>
#include <unistd.h>

std::string ExceptionDialogText(const std::string &message) {
    std::string text = message;
    if (text.empty() || text.back() != '.')
        text += '.';
    return text +
           "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

std::string ExecutableTitle() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string name(buffer, static_cast<std::size_t>(length));
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
