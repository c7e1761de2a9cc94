#pragma once

#include <string>

class TDialogs;

// The file-open dialog of the import. It remembers the last confirmed file
// and opens the next time in that file's directory with the file selected.
class TOpenDialog {
  public:
    explicit TOpenDialog(TDialogs &dialogs) : dialogs_(dialogs) {}

    // Shows the chooser; true when the user confirmed a file, which is then
    // in FileName with its symbolic links resolved.
    bool Execute();

    std::string InitialDir;
    std::string FileName;

  private:
    TDialogs &dialogs_;
};
