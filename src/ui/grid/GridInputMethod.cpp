#include "ui/grid/GridInputMethod.h"

GridInputMethod::GridInputMethod() : context_(gtk_im_multicontext_new()) {
    g_signal_connect(context_, "commit", G_CALLBACK(&GridInputMethod::OnCommit), this);
    g_signal_connect(context_, "preedit-changed", G_CALLBACK(&GridInputMethod::OnPreeditChanged),
                     this);
}

GridInputMethod::~GridInputMethod() {
    g_signal_handlers_disconnect_by_data(context_, this);
    gtk_im_context_set_client_window(context_, nullptr);
    g_object_unref(context_);
}

void GridInputMethod::SetClientWindow(GdkWindow *window) {
    gtk_im_context_set_client_window(context_, window);
}

void GridInputMethod::FocusIn() {
    gtk_im_context_focus_in(context_);
}

void GridInputMethod::FocusOut() {
    gtk_im_context_focus_out(context_);
}

bool GridInputMethod::Filter(GdkEventKey *event) {
    return gtk_im_context_filter_keypress(context_, event) != FALSE;
}

void GridInputMethod::SetCursorLocation(const GdkRectangle &area) {
    GdkRectangle location = area;
    gtk_im_context_set_cursor_location(context_, &location);
}

void GridInputMethod::CommitComposition(bool hasFocus) {
    if (composition_.Empty())
        return;
    gtk_im_context_focus_out(context_);
    if (hasFocus)
        gtk_im_context_focus_in(context_);
    if (composition_.Empty())
        return;
    const std::string text = composition_.Text;
    gtk_im_context_reset(context_);
    // A context that keeps showing its composition after a reset shows
    // what it no longer holds.
    composition_ = {};
    compositionChanged_.emit();
    commit_.emit(text);
}

void GridInputMethod::OnCommit(GtkIMContext *, const gchar *text, gpointer self) {
    static_cast<GridInputMethod *>(self)->commit_.emit(text);
}

void GridInputMethod::OnPreeditChanged(GtkIMContext *, gpointer self) {
    auto *method = static_cast<GridInputMethod *>(self);
    method->ReadComposition();
    method->compositionChanged_.emit();
}

void GridInputMethod::ReadComposition() {
    gchar *text = nullptr;
    PangoAttrList *attributes = nullptr;
    gint cursorChars = 0;
    gtk_im_context_get_preedit_string(context_, &text, &attributes, &cursorChars);
    composition_.Text = text ? text : "";
    composition_.Attributes.reset(attributes, &pango_attr_list_unref);
    composition_.CursorIndex =
        text ? static_cast<int>(g_utf8_offset_to_pointer(text, cursorChars) - text) : 0;
    g_free(text);
}
