#pragma once

#include <memory>
#include <string>

#include "app/IniFile.h"
#include "import/BrokerColumns.h"

// The settings file and the five broker column positions read from it, from
// start-up to close.
class ProgramSettings {
  public:
    // Reads the positions from the settings file at path. A file that
    // cannot be read raises its error and leaves no settings object and the
    // default positions.
    void Open(std::string path);

    // Writes the five positions back, then releases the settings. An
    // exception leaves at once and keeps them for another attempt.
    void Close();

    const std::string &Path() const { return path_; }
    const BrokerColumns &Columns() const { return columns_; }
    // Whether the settings object exists: from a successful Open to Close.
    bool IsOpen() const { return iniFile_ != nullptr; }

  private:
    std::string path_;
    std::unique_ptr<TIniFile> iniFile_;
    BrokerColumns columns_;
};
