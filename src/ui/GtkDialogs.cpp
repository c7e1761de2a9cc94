#include "ui/GtkDialogs.h"

#include <initializer_list>

#include "text/DisplayText.h"
#include "ui/ExceptionText.h"
#include "ui/gtk/GFree.h"
#include "ui/gtk/OwnedWidget.h"

namespace {

constexpr int AbortResponse = 1;
constexpr int SaveResponse = 2;
constexpr int DontSaveResponse = 3;

// Cell texts and file names reach the dialogs unchecked; GTK refuses to show
// a label that is not UTF-8, so the bad bytes are replaced for display only.
std::string DisplayText(const std::string &text) {
    return DisplayableUtf8(text);
}

// A question or a message can quote a cell, which may hold megabytes; a label
// lays out all its text, so a dialog that may quote one shows only as much as
// fits on a screen.
enum class LongText { Cut, Whole };
constexpr std::size_t ShownMessageChars = 1000;

std::string ShownText(const std::string &text, LongText longText) {
    return longText == LongText::Cut ? DisplayableUtf8Prefix(text, ShownMessageChars)
                                     : DisplayText(text);
}

// A modal message dialog; the text is shown as it is, never as markup.
GtkWidget *NewMessageDialog(const std::string &text, LongText longText, GtkMessageType type,
                            GtkButtonsType buttons) {
    return gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s",
                                  ShownText(text, longText).c_str());
}

void PlaceOverOwner(GtkWidget *dialog, GtkWindow *owner) {
    GtkWindow *window = GTK_WINDOW(dialog);
    if (owner)
        gtk_window_set_transient_for(window, owner);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_modal(window, TRUE);
}

int Run(GtkWidget *dialog) {
    return gtk_dialog_run(GTK_DIALOG(dialog));
}

struct Button {
    const char *Label;
    int Response;
};

// A question titled "Confirmation", with the buttons the type gives and any
// others after them; returns the response chosen.
int AskQuestion(GtkWindow *owner, const std::string &message, LongText longText,
                GtkButtonsType buttons, int defaultResponse,
                std::initializer_list<Button> extraButtons = {}) {
    const OwnedWidget dialog(NewMessageDialog(message, longText, GTK_MESSAGE_QUESTION, buttons));
    GtkDialog *box = GTK_DIALOG(dialog.get());
    gtk_window_set_title(GTK_WINDOW(box), "Confirmation");
    for (const Button &button : extraButtons)
        gtk_dialog_add_button(box, button.Label, button.Response);
    gtk_dialog_set_default_response(box, defaultResponse);
    PlaceOverOwner(dialog.get(), owner);
    return Run(dialog.get());
}

} // namespace

bool TGtkDialogs::Confirm(const std::string &message) {
    return AskQuestion(owner_, message, LongText::Cut, GTK_BUTTONS_OK_CANCEL, GTK_RESPONSE_OK) ==
           GTK_RESPONSE_OK;
}

bool TGtkDialogs::ConfirmDefaultNo(const std::string &message) {
    return AskQuestion(owner_, message, LongText::Whole, GTK_BUTTONS_YES_NO, GTK_RESPONSE_NO) ==
           GTK_RESPONSE_YES;
}

SaveChangesChoice TGtkDialogs::AskToSaveChanges(const std::string &message) {
    // Escape and closing the dialog window give other responses: both cancel.
    switch (AskQuestion(owner_, message, LongText::Whole, GTK_BUTTONS_NONE, SaveResponse,
                        {{"保存", SaveResponse},
                         {"保存しない", DontSaveResponse},
                         {"キャンセル", GTK_RESPONSE_CANCEL}})) {
    case SaveResponse:
        return SaveChangesChoice::Save;
    case DontSaveResponse:
        return SaveChangesChoice::DontSave;
    default:
        return SaveChangesChoice::Cancel;
    }
}

void TGtkDialogs::ShowMessage(const std::string &message) {
    const OwnedWidget dialog(
        NewMessageDialog(message, LongText::Cut, GTK_MESSAGE_INFO, GTK_BUTTONS_OK));
    gtk_window_set_title(GTK_WINDOW(dialog.get()), "");
    // The box has no title to be read out; a screen reader names it after
    // the window it speaks for.
    if (owner_)
        atk_object_set_name(gtk_widget_get_accessible(dialog.get()), gtk_window_get_title(owner_));
    PlaceOverOwner(dialog.get(), owner_);
    Run(dialog.get());
}

ExceptionChoice TGtkDialogs::ShowException(const std::string &text) {
    const OwnedWidget dialog(
        NewMessageDialog(text, LongText::Whole, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE));
    GtkDialog *box = GTK_DIALOG(dialog.get());
    gtk_window_set_title(GTK_WINDOW(box), DisplayText(ExecutableTitle()).c_str());
    gtk_dialog_add_button(box, "Abort", AbortResponse);
    gtk_dialog_add_button(box, GTK_STOCK_OK, GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(box, GTK_RESPONSE_OK);
    PlaceOverOwner(dialog.get(), owner_);
    // Escape and closing the dialog window give other responses: both go on.
    return Run(dialog.get()) == AbortResponse ? ExceptionChoice::Abort : ExceptionChoice::Ok;
}

std::optional<std::string> TGtkDialogs::ChooseFile(const std::string &initialDir,
                                                   const std::string &fileName) {
    const OwnedWidget dialog(gtk_file_chooser_dialog_new(
        "Open existing file", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_CANCEL,
        GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr));
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    PlaceOverOwner(dialog.get(), owner_);
    if (!initialDir.empty())
        gtk_file_chooser_set_current_folder(chooser, initialDir.c_str());
    if (!fileName.empty())
        gtk_file_chooser_set_filename(chooser, fileName.c_str());
    if (Run(dialog.get()) != GTK_RESPONSE_ACCEPT)
        return std::nullopt;
    const GFreePtr<char> chosen(gtk_file_chooser_get_filename(chooser));
    return std::string(chosen ? chosen.get() : "");
}
