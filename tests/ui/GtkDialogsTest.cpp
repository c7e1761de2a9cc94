// The real GTK dialogs, answered from inside their own modal loops the way a
// user would answer them.
#include "ui/GtkDialogs.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "ui/ExceptionText.h"

namespace {

// Returns the first visible dialog among the top-level windows, or null while none is shown yet.
Gtk::Dialog *VisibleDialog() {
    Glib::ListHandle<Gtk::Window *> windows = Gtk::Window::list_toplevels();
    for (Gtk::Window *window : windows) {
        auto *dialog = dynamic_cast<Gtk::Dialog *>(window);
        if (dialog && dialog->get_visible())
            return dialog;
    }
    return nullptr;
}

// Runs answer on the dialog as soon as it is shown; answer must respond.
void AnswerWhenShown(std::function<void(Gtk::Dialog &)> answer) {
    // The tested call blocks in its own modal loop, so this must be set up before it. The timeout
    // looks every 10 ms: returning true keeps it going until a dialog appears.
    Glib::signal_timeout().connect(
        [answer] {
            Gtk::Dialog *dialog = VisibleDialog();
            if (!dialog)
                return true;
            // The timeout ends after this one answer, so an answer that does not respond would
            // leave the dialog open and the test hanging.
            answer(*dialog);
            return false;
        },
        10);
}

// Stock buttons give their stock id, such as "gtk-ok", as their label, so the comparison does not
// depend on the language of the desktop.
std::vector<std::string> ButtonLabels(Gtk::Dialog &dialog) {
    std::vector<std::string> labels;
    Glib::ListHandle<Gtk::Widget *> children = dialog.get_action_area()->get_children();
    for (Gtk::Widget *child : children)
        if (auto *button = dynamic_cast<Gtk::Button *>(child))
            labels.push_back(button->get_label());
    // The order of the buttons follows the desktop's convention.
    std::sort(labels.begin(), labels.end());
    return labels;
}

// Finds a button by its exact label, which serves for buttons whose response number the tests do
// not know. Returns null if there is none.
Gtk::Button *ButtonLabelled(Gtk::Dialog &dialog, const std::string &label) {
    Glib::ListHandle<Gtk::Widget *> children = dialog.get_action_area()->get_children();
    for (Gtk::Widget *child : children)
        if (auto *button = dynamic_cast<Gtk::Button *>(child))
            if (button->get_label() == label)
                return button;
    return nullptr;
}

// Checks what the dialogs have in common: modal, transient for the owner and centred on the screen
// by the position setting.
void ExpectPlacedOverOwner(Gtk::Dialog &dialog, Gtk::Window &owner) {
    EXPECT_TRUE(dialog.get_modal());
    EXPECT_EQ(dialog.get_transient_for(), &owner);
    EXPECT_EQ(dialog.property_window_position().get_value(), Gtk::WIN_POS_CENTER);
}

bool IsDefault(Gtk::Dialog &dialog, int response) {
    Gtk::Widget *button = dialog.get_widget_for_response(response);
    // A response without a button gives null and counts as not being the default.
    return button && button->has_default();
}

class GtkDialogsTest : public testing::Test {
  protected:
    void SetUp() override { Dialogs.SetOwner(&Owner); }
    // Declared before Dialogs, which is given its address, so the window is destroyed after it.
    Gtk::Window Owner;
    TGtkDialogs Dialogs;
};

TEST_F(GtkDialogsTest, ConfirmationIsAQuestionWithOkAsDefault) {
    AnswerWhenShown([this](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        EXPECT_EQ(message.get_title(), "Confirmation");
        EXPECT_EQ(message.property_message_type().get_value(), Gtk::MESSAGE_QUESTION);
        EXPECT_EQ(message.property_text().get_value(), "選択行を削除しますか？");
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-cancel", "gtk-ok"}));
        EXPECT_TRUE(IsDefault(dialog, Gtk::RESPONSE_OK));
        ExpectPlacedOverOwner(dialog, Owner);
        // Activating the button goes through the dialog's own wiring, so this also checks that the
        // button is tied to the OK response.
        dialog.get_widget_for_response(Gtk::RESPONSE_OK)->activate();
    });
    EXPECT_TRUE(Dialogs.Confirm("選択行を削除しますか？"));
}

TEST_F(GtkDialogsTest, ConfirmationIsRefusedByCancelAndByClosing) {
    // RESPONSE_DELETE_EVENT is what GTK sends when the window is closed or Escape is pressed.
    for (int response : {int(Gtk::RESPONSE_CANCEL), int(Gtk::RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](Gtk::Dialog &dialog) { dialog.response(response); });
        EXPECT_FALSE(Dialogs.Confirm("?"));
    }
}

TEST_F(GtkDialogsTest, DefaultNoConfirmationIsAQuestionWithNoAsDefault) {
    const std::string text = "上書きしますか？";
    AnswerWhenShown([this, text](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        EXPECT_EQ(message.get_title(), "Confirmation");
        EXPECT_EQ(message.property_message_type().get_value(), Gtk::MESSAGE_QUESTION);
        EXPECT_EQ(message.property_text().get_value(), text);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-no", "gtk-yes"}));
        EXPECT_TRUE(IsDefault(dialog, Gtk::RESPONSE_NO));
        ExpectPlacedOverOwner(dialog, Owner);
        // Yes is not the default here, so accepting takes a deliberate choice of that button.
        dialog.get_widget_for_response(Gtk::RESPONSE_YES)->activate();
    });
    EXPECT_TRUE(Dialogs.ConfirmDefaultNo(text));

    // Both the No button and closing the window must count as a refusal.
    for (int response : {int(Gtk::RESPONSE_NO), int(Gtk::RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](Gtk::Dialog &dialog) { dialog.response(response); });
        EXPECT_FALSE(Dialogs.ConfirmDefaultNo(text));
    }
}

TEST_F(GtkDialogsTest, UnsavedChangesQuestionOffersSaveDontSaveAndCancel) {
    const std::string text = "変更が保存されていません。保存しますか？";
    AnswerWhenShown([this, text](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        EXPECT_EQ(message.property_message_type().get_value(), Gtk::MESSAGE_QUESTION);
        EXPECT_EQ(message.property_text().get_value(), text);
        // The labels are sorted by their UTF-8 bytes: the katakana label starts with E3, the other
        // two with E4, and of those the shorter one is a prefix of the longer.
        EXPECT_EQ(ButtonLabels(dialog),
                  (std::vector<std::string>{"キャンセル", "保存", "保存しない"}));
        // The three choices have labels of their own, so the buttons are looked up by text and not
        // by response.
        EXPECT_TRUE(ButtonLabelled(dialog, "保存")->has_default());
        ExpectPlacedOverOwner(dialog, Owner);
        ButtonLabelled(dialog, "保存")->clicked();
    });
    EXPECT_EQ(Dialogs.AskToSaveChanges(text), SaveChangesChoice::Save);

    // Save was answered above; these are the other two buttons, each with the choice it must give.
    const std::pair<const char *, SaveChangesChoice> buttons[] = {
        {"保存しない", SaveChangesChoice::DontSave}, {"キャンセル", SaveChangesChoice::Cancel}};
    for (const auto &[label, choice] : buttons) {
        SCOPED_TRACE(label);
        AnswerWhenShown([label](Gtk::Dialog &dialog) { ButtonLabelled(dialog, label)->clicked(); });
        EXPECT_EQ(Dialogs.AskToSaveChanges(text), choice);
    }
    // Escape and the window's close button.
    AnswerWhenShown([](Gtk::Dialog &dialog) { dialog.response(Gtk::RESPONSE_DELETE_EVENT); });
    // Closing must give Cancel and not DontSave, or dismissing the question would lose the
    // changes.
    EXPECT_EQ(Dialogs.AskToSaveChanges(text), SaveChangesChoice::Cancel);
}

TEST_F(GtkDialogsTest, MessageBoxIsAnInformationWithOneOk) {
    const std::string text = "空白行もしくは数字以外を取り除いてください:<b>60</b>";
    Owner.set_title("Haruvest");
    AnswerWhenShown([this, text](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        // The title bar stays empty, while the accessible name, which assistive tools read, is
        // taken from the owner's title.
        EXPECT_EQ(message.get_title(), "");
        EXPECT_EQ(message.get_accessible()->get_name(), "Haruvest");
        EXPECT_EQ(message.property_message_type().get_value(), Gtk::MESSAGE_INFO);
        // Shown as plain text: markup characters stay as they are.
        EXPECT_FALSE(message.property_use_markup().get_value());
        EXPECT_EQ(message.property_text().get_value(), text);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-ok"}));
        ExpectPlacedOverOwner(dialog, Owner);
        dialog.response(Gtk::RESPONSE_DELETE_EVENT);
    });
    Dialogs.ShowMessage(text);
}

TEST_F(GtkDialogsTest, AMessageQuotingALongCellShowsItsStart) {
    const std::string prefix = "空白行もしくは数字以外を取り除いてください:";
    // The quoted cell is 4 MiB of digits, far more than a label can sensibly lay out.
    const std::string text = prefix + std::string(4 << 20, '6');
    // Capturing by reference works because ShowMessage does not return before the answer has run.
    AnswerWhenShown([&](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        const Glib::ustring shown = message.property_text().get_value();
        // Glib::ustring counts characters, not bytes: 1000 from the text and one for the ellipsis.
        EXPECT_EQ(shown.size(), 1001u);
        EXPECT_EQ(shown.raw().substr(0, prefix.size()), prefix);
        // The last three bytes are the UTF-8 form of the ellipsis, U+2026, which directly follows
        // the last digit kept.
        EXPECT_EQ(shown.raw().substr(shown.raw().size() - 4), "6\xE2\x80\xA6");
        dialog.response(Gtk::RESPONSE_DELETE_EVENT);
    });
    Dialogs.ShowMessage(text);
}

TEST_F(GtkDialogsTest, ExceptionDialogOffersAbortAndOk) {
    const std::string text = ExceptionDialogText("Stream write error");
    AnswerWhenShown([this, text](Gtk::Dialog &dialog) {
        auto &message = dynamic_cast<Gtk::MessageDialog &>(dialog);
        EXPECT_EQ(message.get_title(), ExecutableTitle());
        EXPECT_EQ(message.property_message_type().get_value(), Gtk::MESSAGE_ERROR);
        EXPECT_EQ(message.property_text().get_value(), text);
        // Abort is a plain label and OK a stock button, hence the two styles of name.
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"Abort", "gtk-ok"}));
        EXPECT_TRUE(IsDefault(dialog, Gtk::RESPONSE_OK));
        ExpectPlacedOverOwner(dialog, Owner);
        ButtonLabelled(dialog, "Abort")->clicked();
    });
    EXPECT_EQ(Dialogs.ShowException(text), ExceptionChoice::Abort);

    // Closing the dialog counts as OK, so the program is not aborted by a mere dismissal.
    for (int response : {int(Gtk::RESPONSE_OK), int(Gtk::RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](Gtk::Dialog &dialog) { dialog.response(response); });
        EXPECT_EQ(Dialogs.ShowException(text), ExceptionChoice::Ok);
    }
}

TEST_F(GtkDialogsTest, FileChooserOpensOneExistingFile) {
    AnswerWhenShown([this](Gtk::Dialog &dialog) {
        auto &chooser = dynamic_cast<Gtk::FileChooserDialog &>(dialog);
        EXPECT_EQ(chooser.get_title(), "Open existing file");
        // The qualifier picks the chooser's get_action, because the dialog's widget base has a
        // method of the same name.
        EXPECT_EQ(chooser.Gtk::FileChooser::get_action(), Gtk::FILE_CHOOSER_ACTION_OPEN);
        EXPECT_FALSE(chooser.get_select_multiple());
        EXPECT_EQ(chooser.list_filters().size(), 0u);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-cancel", "gtk-open"}));
        ExpectPlacedOverOwner(dialog, Owner);
        dialog.response(Gtk::RESPONSE_CANCEL);
    });
    // A cancelled choice comes back as no value at all, which a caller can tell from a path.
    EXPECT_EQ(Dialogs.ChooseFile("", ""), std::nullopt);
}

} // namespace
