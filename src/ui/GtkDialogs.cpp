#include "ui/GtkDialogs.h"

#include <gtkmm.h>

#include "ui/ExceptionText.h"
#include "text/DisplayText.h"

namespace {

constexpr int AbortResponse = 1;
constexpr int SaveResponse = 2;
constexpr int DontSaveResponse = 3;

// Cell texts and file names reach the dialogs unchecked; GTK refuses to show
// a label that is not UTF-8, so the bad bytes are replaced for display only.
Glib::ustring DisplayText(const std::string &text) { return DisplayableUtf8(text); }

// A question or a message can quote a cell, which may hold megabytes; a label
// lays out all its text, so only as much as fits on a screen is shown.
constexpr std::size_t ShownMessageChars = 1000;

Glib::ustring MessageText(const std::string &text) {
    return DisplayableUtf8Prefix(text, ShownMessageChars);
}

void PlaceOverOwner(Gtk::Window &dialog, Gtk::Window *owner) {
    if (owner)
        dialog.set_transient_for(*owner);
    dialog.set_position(Gtk::WIN_POS_CENTER);
    dialog.set_modal(true);
}

} // namespace

bool TGtkDialogs::Confirm(const std::string &message) {
    Gtk::MessageDialog dialog(MessageText(message), false, Gtk::MESSAGE_QUESTION,
                              Gtk::BUTTONS_OK_CANCEL, true);
    dialog.set_title("Confirmation");
    dialog.set_default_response(Gtk::RESPONSE_OK);
    PlaceOverOwner(dialog, owner_);
    return dialog.run() == Gtk::RESPONSE_OK;
}

bool TGtkDialogs::ConfirmDefaultNo(const std::string &message) {
    Gtk::MessageDialog dialog(DisplayText(message), false, Gtk::MESSAGE_QUESTION,
                              Gtk::BUTTONS_YES_NO, true);
    dialog.set_title("Confirmation");
    dialog.set_default_response(Gtk::RESPONSE_NO);
    PlaceOverOwner(dialog, owner_);
    return dialog.run() == Gtk::RESPONSE_YES;
}

SaveChangesChoice TGtkDialogs::AskToSaveChanges(const std::string &message) {
    Gtk::MessageDialog dialog(DisplayText(message), false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE,
                              true);
    dialog.set_title("Confirmation");
    dialog.add_button("保存", SaveResponse);
    dialog.add_button("保存しない", DontSaveResponse);
    dialog.add_button("キャンセル", Gtk::RESPONSE_CANCEL);
    dialog.set_default_response(SaveResponse);
    PlaceOverOwner(dialog, owner_);
    // Escape and closing the dialog window give other responses: both cancel.
    switch (dialog.run()) {
    case SaveResponse:
        return SaveChangesChoice::Save;
    case DontSaveResponse:
        return SaveChangesChoice::DontSave;
    default:
        return SaveChangesChoice::Cancel;
    }
}

void TGtkDialogs::ShowMessage(const std::string &message) {
    Gtk::MessageDialog dialog(MessageText(message), false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK,
                              true);
    dialog.set_title("");
    // The box has no title to be read out; a screen reader names it after
    // the window it speaks for.
    if (owner_)
        dialog.get_accessible()->set_name(owner_->get_title());
    PlaceOverOwner(dialog, owner_);
    dialog.run();
}

ExceptionChoice TGtkDialogs::ShowException(const std::string &text) {
    Gtk::MessageDialog dialog(DisplayText(text), false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_NONE,
                              true);
    dialog.set_title(DisplayText(ExecutableTitle()));
    dialog.add_button("Abort", AbortResponse);
    dialog.add_button(Gtk::Stock::OK, Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    PlaceOverOwner(dialog, owner_);
    // Escape and closing the dialog window give other responses: both go on.
    return dialog.run() == AbortResponse ? ExceptionChoice::Abort : ExceptionChoice::Ok;
}

std::optional<std::string> TGtkDialogs::ChooseFile(const std::string &initialDir,
                                                   const std::string &fileName) {
    Gtk::FileChooserDialog dialog("Open existing file", Gtk::FILE_CHOOSER_ACTION_OPEN);
    dialog.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    dialog.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    dialog.set_select_multiple(false);
    PlaceOverOwner(dialog, owner_);
    if (!initialDir.empty())
        dialog.set_current_folder(initialDir);
    if (!fileName.empty())
        dialog.set_filename(fileName);
    if (dialog.run() != Gtk::RESPONSE_ACCEPT)
        return std::nullopt;
    return std::string(dialog.get_filename());
}
