#include "app/ProgramSettings.h"

#include <exception>
#include <utility>

#include "app/ColumnSettings.h"
#include "files/TemporaryFile.h"

void ProgramSettings::Open(std::string path) {
    path_ = std::move(path);
    RemoveSaveLeftover(path_);
    try {
        iniFile_ = std::make_unique<TIniFile>(path_);
    } catch (const std::exception &) {
        UseDefaultColumnSettings(columns_);
        throw;
    }
    ReadColumnSettings(*iniFile_, columns_);
}

void ProgramSettings::Close() {
    // Without a settings object the file could not be read at start-up; the
    // positions then hold no settings, and writing them would replace the
    // user's file with zeros.
    if (iniFile_)
        WriteColumnSettings(*iniFile_, columns_);
    iniFile_.reset();
}
