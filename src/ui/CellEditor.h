#pragma once

#include <string>

#include <gtkmm.h>

#include "table/HoldingsTable.h"
#include "ui/GridGeometry.h"

enum class EditStart { SelectAll, CaretAtEnd };

// The entry that edits one data cell in place. Every change is written into
// the cell at once, so the table always holds what is on screen; the text the
// cell had when editing began is kept for Escape.
class CellEditor {
  public:
    explicit CellEditor(HoldingsTable &table);
    ~CellEditor();
    CellEditor(const CellEditor &) = delete;
    CellEditor &operator=(const CellEditor &) = delete;

    Gtk::Entry &Widget() { return entry_; }
    bool IsOpen() const { return open_; }
    CellPos Cell() const { return cell_; }

    // Shows the cell's text. Text that is not valid UTF-8 is shown with
    // replacement characters; the cell keeps its bytes until the user types.
    void Open(CellPos cell, EditStart start);
    // Empties the cell for the text about to be typed into the editor.
    void OpenEmpty(CellPos cell);
    // Keeps what was typed.
    void Close();
    // Gives the cell back its text from before the editing.
    void Cancel();

  private:
    void Show(CellPos cell, const std::string &text);
    void WriteCell();

    HoldingsTable &table_;
    Gtk::Entry entry_;
    CellPos cell_;
    std::string original_;
    bool open_ = false;
    sigc::connection changed_;
};
