#pragma once

#include "ui/Dialogs.h"

// The dialogs as GTK message dialogs and the GTK file chooser, each modal,
// centred on the screen and kept above the main window.
class TGtkDialogs : public TDialogs {
  public:
    void SetOwner(GtkWindow *owner) override { owner_ = owner; }

    bool Confirm(const std::string &message) override;
    bool ConfirmDefaultNo(const std::string &message) override;
    SaveChangesChoice AskToSaveChanges(const std::string &message) override;
    void ShowMessage(const std::string &message) override;
    ExceptionChoice ShowException(const std::string &text) override;
    std::optional<std::string> ChooseFile(const std::string &initialDir,
                                          const std::string &fileName) override;

  private:
    GtkWindow *owner_ = nullptr;
};
