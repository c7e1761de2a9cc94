// The real GTK dialogs, answered from inside their own modal loops the way a
// user would answer them.
#include "ui/GtkDialogs.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "ui/ExceptionText.h"
#include "ui/gtk/GFree.h"
#include "ui/gtk/OwnedWidget.h"

namespace {

// Returns the first visible dialog among the application's top-level windows, or null while none
// is shown. The list is freed but the windows in it are not, so the result is borrowed and lasts
// only as long as the dialog does.
GtkDialog *VisibleDialog() {
    GList *windows = gtk_window_list_toplevels();
    GtkDialog *found = nullptr;
    for (GList *window = windows; window && !found; window = window->next)
        if (GTK_IS_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            found = GTK_DIALOG(window->data);
    g_list_free(windows);
    return found;
}

using Answer = std::function<void(GtkDialog *)>;

// Runs answer on the dialog as soon as it is shown; answer must respond.
void AnswerWhenShown(Answer answer) {
    // The timer has to be set before the dialog is opened, because that call blocks in its own
    // main loop, and it is there that the timer fires. It looks again every 10 ms. The copy of
    // answer lives on the heap, as this function has returned by then, and is deleted when the
    // source is removed.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 10,
        [](gpointer data) -> gboolean {
            GtkDialog *dialog = VisibleDialog();
            if (!dialog)
                return TRUE;
            (*static_cast<Answer *>(data))(dialog);
            // Removes the timer, so one answer serves one dialog. A test that opens several
            // dialogs calls AnswerWhenShown before each of them.
            return FALSE;
        },
        new Answer(std::move(answer)), [](gpointer data) { delete static_cast<Answer *>(data); });
}

std::vector<GtkButton *> Buttons(GtkDialog *dialog) {
    std::vector<GtkButton *> buttons;
    // The caller owns the list but not the widgets in it, so only the list is freed below.
    GList *children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(dialog)));
    for (GList *child = children; child; child = child->next)
        if (GTK_IS_BUTTON(child->data))
            buttons.push_back(GTK_BUTTON(child->data));
    g_list_free(children);
    return buttons;
}

// A stock button's label is its stock id, such as "gtk-ok", which keeps the expected values
// independent of the language. The labels come back sorted by bytes, so an expected list must be
// written in that order: "gtk-cancel" before "gtk-ok".
std::vector<std::string> ButtonLabels(GtkDialog *dialog) {
    std::vector<std::string> labels;
    for (GtkButton *button : Buttons(dialog))
        labels.push_back(gtk_button_get_label(button));
    // The order of the buttons follows the desktop's convention.
    std::sort(labels.begin(), labels.end());
    return labels;
}

// The match is exact, so "保存" does not find "保存しない". Null when no button has the label.
GtkButton *ButtonLabelled(GtkDialog *dialog, const std::string &label) {
    for (GtkButton *button : Buttons(dialog))
        if (gtk_button_get_label(button) == label)
            return button;
    return nullptr;
}

std::string Title(GtkDialog *dialog) {
    const char *title = gtk_window_get_title(GTK_WINDOW(dialog));
    return title ? title : "";
}

// g_object_get hands over an allocated copy of the text. The owner frees it on return, after the
// result string has been made from it.
std::string Text(GtkDialog *dialog) {
    gchar *text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    const GFreePtr<gchar> owned(text);
    return text ? text : "";
}

// Starts from a type that no test here expects, so a dialog without the property cannot pass by
// chance.
GtkMessageType MessageType(GtkDialog *dialog) {
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(dialog, "message-type", &type, nullptr);
    return type;
}

// Checks that the dialog blocks the owner, is tied to it as a transient window, and is placed at
// the centre. Called from inside an answer, while the dialog is still open.
void ExpectPlacedOverOwner(GtkDialog *dialog, GtkWindow *owner) {
    GtkWindow *window = GTK_WINDOW(dialog);
    EXPECT_TRUE(gtk_window_get_modal(window));
    EXPECT_EQ(gtk_window_get_transient_for(window), owner);
    GtkWindowPosition position = GTK_WIN_POS_NONE;
    g_object_get(window, "window-position", &position, nullptr);
    EXPECT_EQ(position, GTK_WIN_POS_CENTER);
}

// False both when no button gives the response and when that button is not the default.
bool IsDefault(GtkDialog *dialog, int response) {
    GtkWidget *button = gtk_dialog_get_widget_for_response(dialog, response);
    return button && gtk_widget_has_default(button);
}

// Gives each test a set of dialogs whose owner is a top-level window of its own. The owner is
// never shown; the tests use it to compare with and, in one case, for its title.
class GtkDialogsTest : public testing::Test {
  protected:
    void SetUp() override { Dialogs.SetOwner(GTK_WINDOW(Owner.get())); }
    OwnedWidget Owner{gtk_window_new(GTK_WINDOW_TOPLEVEL)};
    TGtkDialogs Dialogs;
};

// The checks run inside Confirm, while the dialog is up. Activating the OK button itself, rather
// than sending a response, also proves that the button leads to the result true.
TEST_F(GtkDialogsTest, ConfirmationIsAQuestionWithOkAsDefault) {
    AnswerWhenShown([this](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        EXPECT_EQ(Title(dialog), "Confirmation");
        EXPECT_EQ(MessageType(dialog), GTK_MESSAGE_QUESTION);
        EXPECT_EQ(Text(dialog), "選択行を削除しますか？");
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-cancel", "gtk-ok"}));
        EXPECT_TRUE(IsDefault(dialog, GTK_RESPONSE_OK));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_widget_activate(gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_OK));
    });
    EXPECT_TRUE(Dialogs.Confirm("選択行を削除しますか？"));
}

// GTK_RESPONSE_DELETE_EVENT is what a GTK dialog reports when its window is closed, so the loop
// covers both ways of declining.
TEST_F(GtkDialogsTest, ConfirmationIsRefusedByCancelAndByClosing) {
    for (int response : {int(GTK_RESPONSE_CANCEL), int(GTK_RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](GtkDialog *dialog) { gtk_dialog_response(dialog, response); });
        EXPECT_FALSE(Dialogs.Confirm("?"));
    }
}

// Here the default button is the refusing one, so Enter pressed by habit does not confirm. Only
// the Yes button gives true; No and closing the window give false.
TEST_F(GtkDialogsTest, DefaultNoConfirmationIsAQuestionWithNoAsDefault) {
    const std::string text = "上書きしますか？";
    AnswerWhenShown([this, text](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        EXPECT_EQ(Title(dialog), "Confirmation");
        EXPECT_EQ(MessageType(dialog), GTK_MESSAGE_QUESTION);
        EXPECT_EQ(Text(dialog), text);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-no", "gtk-yes"}));
        EXPECT_TRUE(IsDefault(dialog, GTK_RESPONSE_NO));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_widget_activate(gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_YES));
    });
    EXPECT_TRUE(Dialogs.ConfirmDefaultNo(text));

    for (int response : {int(GTK_RESPONSE_NO), int(GTK_RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](GtkDialog *dialog) { gtk_dialog_response(dialog, response); });
        EXPECT_FALSE(Dialogs.ConfirmDefaultNo(text));
    }
}

// The buttons are found by their labels, so the test does not depend on the response numbers
// behind them. Save is the default, and the three buttons must map to three different choices.
TEST_F(GtkDialogsTest, UnsavedChangesQuestionOffersSaveDontSaveAndCancel) {
    const std::string text = "変更が保存されていません。保存しますか？";
    AnswerWhenShown([this, text](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        EXPECT_EQ(MessageType(dialog), GTK_MESSAGE_QUESTION);
        EXPECT_EQ(Text(dialog), text);
        EXPECT_EQ(ButtonLabels(dialog),
                  (std::vector<std::string>{"キャンセル", "保存", "保存しない"}));
        EXPECT_TRUE(gtk_widget_has_default(GTK_WIDGET(ButtonLabelled(dialog, "保存"))));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_button_clicked(ButtonLabelled(dialog, "保存"));
    });
    EXPECT_EQ(Dialogs.AskToSaveChanges(text), SaveChangesChoice::Save);

    // The dialog is opened anew for each button, since clicking one ends it. Closing the window,
    // tried last, must count as Cancel and not as DontSave, which would lose the changes.
    const std::pair<const char *, SaveChangesChoice> buttons[] = {
        {"保存しない", SaveChangesChoice::DontSave}, {"キャンセル", SaveChangesChoice::Cancel}};
    for (const auto &[label, choice] : buttons) {
        SCOPED_TRACE(label);
        AnswerWhenShown(
            [label](GtkDialog *dialog) { gtk_button_clicked(ButtonLabelled(dialog, label)); });
        EXPECT_EQ(Dialogs.AskToSaveChanges(text), choice);
    }
    // Escape and the window's close button.
    AnswerWhenShown(
        [](GtkDialog *dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT); });
    EXPECT_EQ(Dialogs.AskToSaveChanges(text), SaveChangesChoice::Cancel);
}

TEST_F(GtkDialogsTest, MessageBoxIsAnInformationWithOneOk) {
    const std::string text = "空白行もしくは数字以外を取り除いてください:<b>60</b>";
    // The box itself has an empty title, so the owner's title is what gives it an accessible name.
    gtk_window_set_title(GTK_WINDOW(Owner.get()), "Haruvest");
    AnswerWhenShown([this, text](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        EXPECT_EQ(Title(dialog), "");
        // A screen reader announces this name, which the empty title cannot supply.
        EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(dialog))),
                     "Haruvest");
        EXPECT_EQ(MessageType(dialog), GTK_MESSAGE_INFO);
        // Shown as plain text: markup characters stay as they are.
        gboolean markup = TRUE;
        // The variable starts as TRUE, so the check passes only if the dialog itself reports
        // FALSE. The <b> in the text would otherwise be taken as bold type and vanish from the
        // message.
        g_object_get(dialog, "use-markup", &markup, nullptr);
        EXPECT_FALSE(markup);
        EXPECT_EQ(Text(dialog), text);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-ok"}));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
    });
    Dialogs.ShowMessage(text);
}

// The text is the prefix followed by 4 << 20, that is 4,194,304, sixes. What is shown has 1001
// characters: the first 1000, prefix included, and an ellipsis.
TEST_F(GtkDialogsTest, AMessageQuotingALongCellShowsItsStart) {
    const std::string prefix = "空白行もしくは数字以外を取り除いてください:";
    const std::string text = prefix + std::string(4 << 20, '6');
    AnswerWhenShown([&](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        const std::string shown = Text(dialog);
        // Counted in characters, not bytes: each Japanese character of the prefix takes three
        // bytes in UTF-8.
        EXPECT_EQ(g_utf8_strlen(shown.c_str(), -1), 1001);
        EXPECT_EQ(shown.substr(0, prefix.size()), prefix);
        // The last four bytes are one 6 and the three bytes of the ellipsis, so the cut falls
        // after a whole character.
        EXPECT_EQ(shown.substr(shown.size() - 4), "6\xE2\x80\xA6");
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
    });
    Dialogs.ShowMessage(text);
}

// The message box, which may quote a cell, and the OK/Cancel confirmation
// show only the start of a long text; the other dialogs show theirs whole.
struct LongTextCase {
    const char *Name;
    // Calls one of the dialogs with the text. The result is dropped, as the test looks only at
    // what was shown.
    std::function<void(TGtkDialogs &, const std::string &)> Show;
    bool Cut;
};

// The plain fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GtkDialogsLongTextTest : public GtkDialogsTest,
                               public testing::WithParamInterface<LongTextCase> {};

// The answer stores the text and closes the dialog. Capturing the locals by reference works
// because Show does not return until the dialog has been answered. Of the 3000 characters a cut
// dialog shows 1000 and an ellipsis, the others all 3000.
TEST_P(GtkDialogsLongTextTest, ShowsALongTextCutOrWhole) {
    const std::string text(3000, 'x');
    std::string shown;
    AnswerWhenShown([&](GtkDialog *dialog) {
        shown = Text(dialog);
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
    });
    GetParam().Show(Dialogs, text);
    EXPECT_EQ(shown, GetParam().Cut ? std::string(1000, 'x') + "\xE2\x80\xA6" : text);
}

// A new dialog that takes a text gets its own line here, with true if it shows only the start.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, GtkDialogsLongTextTest,
    testing::Values(
        LongTextCase{"Confirm", [](TGtkDialogs &d, const std::string &t) { d.Confirm(t); }, true},
        LongTextCase{"Message", [](TGtkDialogs &d, const std::string &t) { d.ShowMessage(t); },
                     true},
        LongTextCase{"ConfirmDefaultNo",
                     [](TGtkDialogs &d, const std::string &t) { d.ConfirmDefaultNo(t); }, false},
        LongTextCase{"AskToSaveChanges",
                     [](TGtkDialogs &d, const std::string &t) { d.AskToSaveChanges(t); }, false},
        LongTextCase{"Exception", [](TGtkDialogs &d, const std::string &t) { d.ShowException(t); },
                     false}),
    ByCaseName);

// Abort must be chosen by its button. OK is the default, and closing the window counts as OK, so
// neither Enter nor the close button aborts.
TEST_F(GtkDialogsTest, ExceptionDialogOffersAbortAndOk) {
    const std::string text = ExceptionDialogText("Stream write error");
    AnswerWhenShown([this, text](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_MESSAGE_DIALOG(dialog));
        // The title is compared with what ExecutableTitle returns, so the test does not depend on
        // the name of the test program.
        EXPECT_EQ(Title(dialog), ExecutableTitle());
        EXPECT_EQ(MessageType(dialog), GTK_MESSAGE_ERROR);
        EXPECT_EQ(Text(dialog), text);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"Abort", "gtk-ok"}));
        EXPECT_TRUE(IsDefault(dialog, GTK_RESPONSE_OK));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_button_clicked(ButtonLabelled(dialog, "Abort"));
    });
    EXPECT_EQ(Dialogs.ShowException(text), ExceptionChoice::Abort);

    for (int response : {int(GTK_RESPONSE_OK), int(GTK_RESPONSE_DELETE_EVENT)}) {
        SCOPED_TRACE(response);
        AnswerWhenShown([response](GtkDialog *dialog) { gtk_dialog_response(dialog, response); });
        EXPECT_EQ(Dialogs.ShowException(text), ExceptionChoice::Ok);
    }
}

// The chooser must open existing files, take one at a time and offer no filters. Cancelling gives
// nullopt, which a caller can tell apart from a chosen path.
TEST_F(GtkDialogsTest, FileChooserOpensOneExistingFile) {
    AnswerWhenShown([this](GtkDialog *dialog) {
        ASSERT_TRUE(GTK_IS_FILE_CHOOSER_DIALOG(dialog));
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
        EXPECT_EQ(Title(dialog), "Open existing file");
        EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
        EXPECT_FALSE(gtk_file_chooser_get_select_multiple(chooser));
        GSList *filters = gtk_file_chooser_list_filters(chooser);
        EXPECT_EQ(g_slist_length(filters), 0u);
        // The list belongs to the caller and the filters to the chooser, so only the list is
        // freed.
        g_slist_free(filters);
        EXPECT_EQ(ButtonLabels(dialog), (std::vector<std::string>{"gtk-cancel", "gtk-open"}));
        ExpectPlacedOverOwner(dialog, GTK_WINDOW(Owner.get()));
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    });
    EXPECT_EQ(Dialogs.ChooseFile("", ""), std::nullopt);
}

} // namespace
