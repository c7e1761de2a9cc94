#include "app/ProgramLifecycle.h"

#include <exception>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ColumnSettings.h"
#include "files/FilePath.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"
#include "table/HeaderCaptions.h"

namespace {

bool IsExistingNonDirectory(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// An empty or missing file has nothing that a save could destroy.
bool HoldsContent(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && info.st_size > 0;
}

// An empty file loads as no table, but a save over it loses nothing: it is
// the file that the table was started on, until another program writes it.
std::optional<FileVersion> EmptyFileVersion(const std::string &path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return std::nullopt;
    return FileVersion{IdentityOf(info), TextFingerprint().Value()};
}

} // namespace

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

void StartUp(ProgramState &state, HoldingsTable &grid, const TextWidthMeasure &measure,
             const std::string &directory, const DigitsAlikeTest &digitsAlike) {
    state.IniPath = directory + "Haruvest.ini";
    state.CsvPath = directory + "Dorvanta.csv";
    // Until the load below succeeds the table holds nothing of the file; an
    // error on the way leaves the table as it was created.
    state.HoldingsFileNotLoaded = HoldsContent(state.CsvPath);
    state.HoldingsFileVersion = EmptyFileVersion(state.CsvPath);
    state.SavedTextDigest = SaveTextDigest(grid);
    // Settings that cannot be read must not hide the holdings: the error is
    // shown once the table is loaded, the import meanwhile uses the default
    // positions, and the close, with no settings object, writes nothing over
    // the user's file.
    std::exception_ptr settingsError;
    try {
        state.IniFile = std::make_unique<TIniFile>(state.IniPath);
    } catch (const std::exception &) {
        settingsError = std::current_exception();
    }
    if (state.IniFile)
        ReadColumnSettings(*state.IniFile, state.Columns);
    else
        UseDefaultColumnSettings(state.Columns);
    if (IsExistingNonDirectory(state.CsvPath)) {
        const LoadedFile loaded = LoadGridFromCsv(grid, state.CsvPath);
        state.HoldingsFileVersion = loaded.Version;
        state.HoldingsFileNotLoaded = false;
        // A file that a save wrote needs no second pass over a large table
        // before the window first shows.
        state.SavedTextDigest =
            loaded.SavesAsRead ? loaded.Version.Fingerprint : SaveTextDigest(grid);
        AutoSizeGridColumns(grid, measure, digitsAlike);
    } else {
        SetHeaderCaptions(grid);
        state.SavedTextDigest = SaveTextDigest(grid);
    }
    if (settingsError)
        std::rethrow_exception(settingsError);
}

void ShutDown(ProgramState &state) {
    // Without a settings object the file could not be read at start-up; the
    // positions then hold no settings, and writing them would replace the
    // user's file with zeros.
    if (state.IniFile) {
        WriteColumnSettings(*state.IniFile, state.Columns);
    }
    state.IniFile.reset();
}
