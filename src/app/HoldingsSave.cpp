#include "app/HoldingsSave.h"

#include <sys/stat.h>

#include "files/BackupFolder.h"
#include "files/FilePath.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"

bool HasUnsavedChanges(const ProgramState &state, const HoldingsTable &grid) {
    // Another program that replaced or removed the file after a save leaves
    // the table as the only copy of it. A table that was only loaded belongs
    // to whatever the other program made of the file.
    return SaveTextDigest(grid) != state.SavedTextDigest ||
           (state.SavedThisRun && state.HoldingsFileVersion &&
            !FileStillHolds(state.CsvPath, *state.HoldingsFileVersion));
}

bool SaveNeedsConfirmation(const ProgramState &state) {
    return state.HoldingsFileNotLoaded;
}

bool HoldingsFileChangedElsewhere(const ProgramState &state) {
    // A file that start-up could not load has a question of its own.
    return !state.HoldingsFileNotLoaded && FileChangedSince(state.CsvPath, state.HoldingsFileVersion);
}

namespace {

// The fingerprint of the holdings file's bytes, where the file is still the
// one the table last loaded or saved.
std::optional<TextFingerprintValue> KnownFingerprint(const ProgramState &state) {
    struct stat info {};
    if (!state.HoldingsFileVersion || ::stat(state.CsvPath.c_str(), &info) != 0 ||
        IdentityOf(info) != state.HoldingsFileVersion->Identity)
        return std::nullopt;
    return state.HoldingsFileVersion->Fingerprint;
}

} // namespace

void SaveHoldings(ProgramState &state, const HoldingsTable &grid) {
    BackupFolder backups(DirectoryPart(state.CsvPath) + "backup", "Dorvanta", ".csv");
    const FileVersion saved = SaveGridToCsv(grid, state.CsvPath, &backups, KnownFingerprint(state));
    state.SavedTextDigest = saved.Fingerprint;
    state.HoldingsFileVersion = saved;
    state.HoldingsFileNotLoaded = false;
    state.SavedThisRun = true;
}
