#include "ui/grid/CellEditor.h"

#include <utility>

#include "text/DisplayText.h"
#include "ui/gtk/Signal.h"

CellEditor::CellEditor(HoldingsTable &table, ErrorHandOff &failures)
    : table_(table), failures_(failures) {}

void CellEditor::MakeEntry() {
    entry_.emplace(gtk_entry_new());
    gtk_entry_set_has_frame(GTK_ENTRY(Widget()), FALSE);
    gtk_widget_set_no_show_all(Widget(), TRUE);
    changed_ =
        ConnectSignal<&CellEditor::WriteCell>(Widget(), "changed", this, SignalStage::AfterClass);
    made_.Call(Widget());
}

void CellEditor::Prepare() {
    if (!entry_)
        MakeEntry();
    gtk_widget_realize(Widget());
}

void CellEditor::Rest(const GdkRectangle &cell) {
    // The entry tells its input method where its caret is, also while it is
    // closed and the composition is shown on the grid.
    if (!entry_ || open_ || !gtk_widget_get_realized(Widget()))
        return;
    gdk_window_move_resize(gtk_widget_get_window(Widget()), cell.x, cell.y, cell.width,
                           cell.height);
}

bool CellEditor::CanHold(std::string_view text) {
    // The entry's buffer is 64 KiB with its terminating NUL.
    constexpr std::size_t EntryMaxBytes = 65534;
    return DisplayableWithin(text, EntryMaxBytes);
}

void CellEditor::Show(CellPos cell, const std::string &shown) {
    if (!entry_)
        MakeEntry();
    cell_ = cell;
    // Filling the entry is not an edit: the cell's own bytes must survive it.
    changed_.Block();
    gtk_entry_set_text(GTK_ENTRY(Widget()), shown.c_str());
    changed_.Unblock();
    open_ = true;
    gtk_widget_show(Widget());
    gtk_widget_grab_focus(Widget());
}

void CellEditor::Open(CellPos cell, EditStart start) {
    original_ = table_.Cells(cell.Col, cell.Row);
    Show(cell, DisplayableUtf8(original_));
    if (start == EditStart::SelectAll)
        gtk_editable_select_region(GTK_EDITABLE(Widget()), 0, -1);
    else
        gtk_editable_set_position(GTK_EDITABLE(Widget()), -1);
}

void CellEditor::OpenEmpty(CellPos cell) {
    original_ = table_.Cells(cell.Col, cell.Row);
    table_.SetCell(cell.Col, cell.Row, "");
    Show(cell, "");
}

void CellEditor::Insert(const std::string &text) {
    GtkEditable *editable = GTK_EDITABLE(Widget());
    gtk_editable_delete_selection(editable);
    gint position = gtk_editable_get_position(editable);
    gtk_editable_insert_text(editable, text.data(), static_cast<gint>(text.size()), &position);
    gtk_editable_set_position(editable, position);
}

void CellEditor::Close() {
    // Hiding the focused entry reports a focus-out, which closes again.
    if (!open_ || closing_)
        return;
    closing_ = true;
    gtk_widget_hide(Widget());
    closing_ = false;
    open_ = false;
    std::string().swap(original_);
}

void CellEditor::Cancel() {
    if (!open_ || closing_)
        return;
    // After the close, which may still commit what an input method composed.
    const std::string original = original_;
    const CellPos cell = cell_;
    Close();
    table_.SetCell(cell.Col, cell.Row, original);
}

void CellEditor::WriteCell() {
    // A routine that removed the cell's row closes the editor, and what the
    // input method commits at that close has no cell to go to.
    if (!open_ || cell_.Row >= table_.RowCount())
        return;
    try {
        table_.SetCell(cell_.Col, cell_.Row, gtk_entry_get_text(GTK_ENTRY(Widget())));
    } catch (...) {
        failures_.ReportCurrentError();
    }
}
