#include "ui/OpenDialog.h"

#include <cstdlib>
#include <memory>

#include "ui/Dialogs.h"

namespace {

std::string ResolvedPath(const std::string &path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace

std::string ExtractFileDir(const std::string &path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool TOpenDialog::Execute() {
    const auto chosen = dialogs_.ChooseFile(InitialDir, FileName);
    if (chosen)
        FileName = ResolvedPath(*chosen);
    // A cancelled run still moves InitialDir to the last confirmed file's
    // directory, so the next run always opens where that file lies.
    if (!FileName.empty())
        InitialDir = ExtractFileDir(FileName);
    return chosen.has_value();
}
