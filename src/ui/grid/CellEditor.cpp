#include "ui/grid/CellEditor.h"

#include <utility>

#include "text/DisplayText.h"

CellEditor::CellEditor(HoldingsTable &table, FailureReport &failures)
    : table_(table), failures_(failures) {
    entry_.set_has_frame(false);
    entry_.set_no_show_all(true);
    changed_ = entry_.signal_changed().connect(sigc::mem_fun(*this, &CellEditor::WriteCell));
}

CellEditor::~CellEditor() {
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

void CellEditor::Close() {
    if (!open_)
        return;
    // Cleared first: hiding the focused entry reports a focus-out that closes again.
    open_ = false;
    entry_.hide();
    std::string().swap(original_);
}

void CellEditor::Cancel() {
    if (!open_)
        return;
    table_.SetCell(cell_.Col, cell_.Row, original_);
    Close();
}

void CellEditor::WriteCell() {
    if (!open_)
        return;
    try {
        table_.SetCell(cell_.Col, cell_.Row, entry_.get_text().raw());
    } catch (...) {
        failures_.ReportCurrentError();
    }
}
