#include "ui/OpenDialog.h"

#include <cstdlib>
#include <memory>

#include "files/FilePath.h"
#include "ui/Dialogs.h"

namespace {

std::string ResolvedPath(const std::string &path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

} // namespace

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
