#pragma once

#include <memory>
#include <string>

#include "import/BrokerColumns.h"
#include "app/IniFile.h"
#include "files/FileVersion.h"
#include "table/AutoSizeGridColumns.h"
#include "table/HoldingsTable.h"

// What the main window keeps from creation to close.
struct ProgramState {
    std::string CsvPath;
    std::string IniPath;
    std::unique_ptr<TIniFile> IniFile;
    BrokerColumns Columns;
    // What a save wrote last, or what the table saved as when start-up
    // ended: a close asks about changes only when a save now would write
    // something else.
    TextFingerprintValue SavedTextDigest{};
    // A holdings file with content exists that the table does not hold,
    // since start-up could not load it: a save would replace it unseen.
    bool HoldingsFileNotLoaded = false;
    // The holdings file as the table last loaded or saved it; nothing while
    // there was no file. A save that finds it otherwise asks first.
    std::optional<FileVersion> HoldingsFileVersion;
    // The table has been saved in this run: from then on the file may hold
    // the only copy of it.
    bool SavedThisRun = false;
};

// The path of the running executable as the system reports it, links
// resolved; empty when the system cannot tell.
std::string ExecutablePath();

// The directory of the running executable with links resolved, ending in '/';
// empty when the system cannot tell.
std::string ProgramDirectory();

// The creation steps: paths, settings, then the holdings file or the captions.
// Settings that cannot be read leave no settings object and the default
// positions; their error leaves once the holdings file is loaded. Any other
// exception leaves at once; the state and the table stay as far as they got,
// and the holdings file counts as not loaded when it holds anything.
void StartUp(ProgramState &state, HoldingsTable &grid, const TextWidthMeasure &measure,
             const std::string &directory, const DigitsAlikeTest &digitsAlike = {});

// The close steps: the five positions written back, then the settings released.
// An exception leaves at once and the close is to be abandoned.
void ShutDown(ProgramState &state);
