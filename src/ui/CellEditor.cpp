#include "ui/CellEditor.h"

#include "ui/Utf8Display.h"

CellEditor::CellEditor(HoldingsTable &table) : table_(table) {
    entry_.set_has_frame(false);
    entry_.set_no_show_all(true);
    changed_ = entry_.signal_changed().connect(sigc::mem_fun(*this, &CellEditor::WriteCell));
}

CellEditor::~CellEditor() {
    changed_.disconnect();
}

void CellEditor::Show(CellPos cell, const std::string &text) {
    cell_ = cell;
    original_ = table_.Cells(cell.Col, cell.Row);
    // Filling the entry is not an edit: the cell's own bytes must survive it.
    changed_.block();
    entry_.set_text(DisplayableUtf8(text));
    changed_.unblock();
    open_ = true;
    entry_.show();
    entry_.grab_focus();
}

void CellEditor::Open(CellPos cell, EditStart start) {
    Show(cell, table_.Cells(cell.Col, cell.Row));
    if (start == EditStart::SelectAll)
        entry_.select_region(0, -1);
    else
        entry_.set_position(-1);
}

void CellEditor::OpenEmpty(CellPos cell) {
    Show(cell, "");
    WriteCell();
}

void CellEditor::Close() {
    if (!open_)
        return;
    // Cleared first: hiding the focused entry reports a focus-out that closes again.
    open_ = false;
    entry_.hide();
}

void CellEditor::Cancel() {
    if (!open_)
        return;
    table_.Cells(cell_.Col, cell_.Row) = original_;
    Close();
}

void CellEditor::WriteCell() {
    if (open_)
        table_.Cells(cell_.Col, cell_.Row) = entry_.get_text().raw();
}
