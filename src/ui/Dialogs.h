#pragma once

#include <optional>
#include <string>

#include <gtk/gtk.h>

// What the user chose in the exception dialog.
enum class ExceptionChoice { Ok, Abort };

// What the user chose when asked about unsaved changes.
enum class SaveChangesChoice { Save, DontSave, Cancel };

// The modal dialogs through which the window talks to the user. The window
// only sees this interface, so its handlers can be driven by a test that
// answers the dialogs itself.
class TDialogs {
  public:
    virtual ~TDialogs() = default;

    // The main window over which the dialogs are placed; set once it exists.
    virtual void SetOwner(GtkWindow *owner) = 0;

    // True only when the user chose OK.
    virtual bool Confirm(const std::string &message) = 0;
    // A Yes/No question for a step that may lose data, so No is the
    // default; true only when the user chose Yes.
    virtual bool ConfirmDefaultNo(const std::string &message) = 0;
    // The question before a close with unsaved changes, with the buttons
    // 保存, 保存しない and キャンセル; Cancel also when the user closed it
    // without choosing.
    virtual SaveChangesChoice AskToSaveChanges(const std::string &message) = 0;
    // Returns once the user has closed the box in any way.
    virtual void ShowMessage(const std::string &message) = 0;
    // The full dialog text (see ExceptionDialogText); Ok also when the user
    // closed the dialog without choosing.
    virtual ExceptionChoice ShowException(const std::string &text) = 0;
    // The file-open chooser: opens in initialDir when it is not empty, with
    // fileName selected when that is not empty. The chosen path, or nothing
    // when the user cancelled.
    virtual std::optional<std::string> ChooseFile(const std::string &initialDir,
                                                  const std::string &fileName) = 0;
};
