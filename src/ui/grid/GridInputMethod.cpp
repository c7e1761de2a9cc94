#include "ui/grid/GridInputMethod.h"

#include <utility>

#include "ui/gtk/GFree.h"
#include "ui/gtk/Signal.h"

void GridInputMethod::UseContextOf(GtkWidget *entry) {
    // GtkEntry offers no other way to its context than its field.
    context_ = GObjectRef<GtkIMContext>(GTK_ENTRY(entry)->im_context);
    g_signal_handlers_block_matched(
        context_.get(), GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
        g_signal_lookup("commit", GTK_TYPE_IM_CONTEXT), 0, nullptr, nullptr, entry);
    committed_ = ConnectSignal<&GridInputMethod::OnCommit>(context_.get(), "commit", this);
    preeditChanged_ =
        ConnectSignal<&GridInputMethod::OnPreeditChanged>(context_.get(), "preedit-changed", this);
}

void GridInputMethod::FocusIn() {
    if (context_.get())
        gtk_im_context_focus_in(context_.get());
}

void GridInputMethod::FocusOut() {
    if (context_.get())
        gtk_im_context_focus_out(context_.get());
}

bool GridInputMethod::Filter(GdkEventKey *event) {
    return context_.get() && gtk_im_context_filter_keypress(context_.get(), event) != FALSE;
}

void GridInputMethod::CommitComposition(bool hasFocus) {
    if (composition_.Empty())
        return;
    const std::string text = composition_.Text;
    committedWhileEnding_ = false;
    gtk_im_context_focus_out(context_.get());
    if (hasFocus)
        gtk_im_context_focus_in(context_.get());
    if (committedWhileEnding_)
        return;
    if (!composition_.Empty()) {
        gtk_im_context_reset(context_.get());
        // An input method may commit at the reset what it kept through the
        // focus-out; then it is in, once.
        if (committedWhileEnding_)
            return;
        // A context that keeps showing its composition after a reset shows
        // what it no longer holds.
        composition_ = {};
        compositionChanged_.Call();
    } else {
        // The input method took the composition back without committing it
        // yet: fcitx5 answers over its bus, after the click that ended the
        // composition has moved the current cell. Its text goes in now, into
        // the cell it was typed in, and what the input method sends for it
        // later goes nowhere.
        lateCommitExpected_ = true;
    }
    commit_.Call(text);
}

void GridInputMethod::OnCommit(const gchar *text) {
    committedWhileEnding_ = true;
    if (std::exchange(lateCommitExpected_, false))
        return;
    // A commit ends the composition, whenever the input method tells so
    // after it: what ends the typing meanwhile must not commit it again.
    composition_ = {};
    commit_.Call(text);
}

void GridInputMethod::OnPreeditChanged() {
    ReadComposition();
    // The input method sends what it has for a composition before it starts
    // the next one: a new one means the ended one's text is not coming.
    if (!composition_.Empty())
        lateCommitExpected_ = false;
    compositionChanged_.Call();
}

void GridInputMethod::ReadComposition() {
    gchar *text = nullptr;
    PangoAttrList *attributes = nullptr;
    gint cursorChars = 0;
    gtk_im_context_get_preedit_string(context_.get(), &text, &attributes, &cursorChars);
    const GFreePtr<gchar> ownedText(text);
    composition_.Text = text ? text : "";
    composition_.Attributes.reset(attributes, &pango_attr_list_unref);
    composition_.CursorIndex =
        text ? static_cast<int>(g_utf8_offset_to_pointer(text, cursorChars) - text) : 0;
}
