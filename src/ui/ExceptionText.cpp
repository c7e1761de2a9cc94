/*
 * Makes the exception dialog's body and title by string editing alone.
 */
#include "ui/ExceptionText.h"

#include "files/FilePath.h"

std::string ExceptionDialogText(const std::string &message) {
    std::string text = message;
    // The empty test comes first since back() needs a character; an empty message becomes a lone
    // full stop.
    if (text.empty() || text.back() != '.')
        text += '.';
    return text +
           "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

std::string ExecutableTitle(const std::string &path) {
    std::string name = path;
    name.erase(0, ExtractFileDir(name).size());
    // Only the last extension goes: a.b.c gives a.b.
    const auto dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
