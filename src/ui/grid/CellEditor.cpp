#include "ui/grid/CellEditor.h"

#include <utility>

#include "text/DisplayText.h"

CellEditor::CellEditor(HoldingsTable &table, FailureReport &failures)
    : table_(table), failures_(failures) {
    entry_.set_has_frame(false);
    entry_.set_no_show_all(true);
    changed_ = entry_.signal_changed().connect(sigc::mem_fun(*this, &CellEditor::WriteCell));
    g_signal_connect(entry_.gobj(), "preedit-changed", G_CALLBACK(&CellEditor::OnPreeditChanged),
                     this);
}

CellEditor::~CellEditor() {
    g_signal_handlers_disconnect_by_data(entry_.gobj(), this);
    changed_.disconnect();
}

bool CellEditor::CanHold(std::string_view text) {
    // The entry's buffer is 64 KiB with its terminating NUL.
    constexpr std::size_t EntryMaxBytes = 65534;
    return DisplayableWithin(text, EntryMaxBytes);
}

void CellEditor::Show(CellPos cell, const std::string &shown) {
    cell_ = cell;
    // Filling the entry is not an edit: the cell's own bytes must survive it.
    changed_.block();
    entry_.set_text(shown);
    changed_.unblock();
    open_ = true;
    entry_.show();
    entry_.grab_focus();
}

void CellEditor::Open(CellPos cell, EditStart start) {
    original_ = table_.Cells(cell.Col, cell.Row);
    Show(cell, DisplayableUtf8(original_));
    if (start == EditStart::SelectAll)
        entry_.select_region(0, -1);
    else
        entry_.set_position(-1);
}

void CellEditor::OpenEmpty(CellPos cell) {
    original_ = table_.Cells(cell.Col, cell.Row);
    table_.SetCell(cell.Col, cell.Row, "");
    Show(cell, "");
}

void CellEditor::Insert(const std::string &text) {
    GtkEditable *editable = GTK_EDITABLE(entry_.gobj());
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
    entry_.hide();
    CommitLeftComposition();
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

void CellEditor::CommitLeftComposition() {
    if (composition_.empty())
        return;
    const std::string text = composition_;
    // Reset first, so that the input method does not commit it again later.
    gtk_entry_reset_im_context(entry_.gobj());
    composition_.clear();
    Insert(text);
}

void CellEditor::OnPreeditChanged(GtkEntry *, gchar *preedit, gpointer self) {
    static_cast<CellEditor *>(self)->composition_ = preedit ? preedit : "";
}

void CellEditor::WriteCell() {
    // A routine that removed the cell's row closes the editor, and what the
    // input method commits at that close has no cell to go to.
    if (!open_ || cell_.Row >= table_.RowCount())
        return;
    try {
        table_.SetCell(cell_.Col, cell_.Row, entry_.get_text().raw());
    } catch (...) {
        failures_.ReportCurrentError();
    }
}
