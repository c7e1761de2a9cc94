#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "table/HoldingsTable.h"
#include "ui/grid/EditStart.h"
#include "ui/grid/GridGeometry.h"
#include "ui/gtk/ErrorHandOff.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/OwnedWidget.h"
#include "ui/gtk/SignalConnection.h"

// The entry that edits one data cell in place. Every change is written into
// the cell at once, so the table always holds what is on screen; the text the
// cell had when editing began is kept for Escape.
class CellEditor {
  public:
    // An error while writing a change into the cell goes to failures.
    CellEditor(HoldingsTable &table, ErrorHandOff &failures);
    CellEditor(const CellEditor &) = delete;
    CellEditor &operator=(const CellEditor &) = delete;

    // Whether the entry can hold the text whole. GtkEntry silently drops
    // what goes beyond its buffer, and since every change is written back,
    // editing such a text would cut the cell.
    static bool CanHold(std::string_view text);

    // The entry is made when a cell is first edited: setting up its class
    // takes as long as the rest of the grid, which the window's first paint
    // does not wait for. Until then this is nullptr.
    GtkWidget *Widget() const { return entry_ ? entry_->get() : nullptr; }
    // Told of the entry as it is made, to place it and to listen to it.
    Listeners<GtkWidget *> &Made() { return made_; }
    // Makes the entry, if need be, and gives it its window: its input-method
    // context, which the grid shares, then has its window too.
    void Prepare();
    // Where the closed entry waits: over the current cell, where the input
    // method's candidate list opens beside the caret of what is composed.
    void Rest(const GdkRectangle &cell);
    bool IsOpen() const { return open_; }
    CellPos Cell() const { return cell_; }

    // Shows the cell's text, which the entry must be able to hold. Text that
    // is not valid UTF-8 is shown with replacement characters; the cell keeps
    // its bytes until the user types.
    void Open(CellPos cell, EditStart start);
    // Empties the cell, whatever its length, for the text about to be typed
    // into the editor.
    void OpenEmpty(CellPos cell);
    // Inserts text at the caret, in place of the selection, as if typed.
    void Insert(const std::string &text);
    // Keeps what was typed, a composition under way included.
    void Close();
    // Gives the cell back its text from before the editing.
    void Cancel();

  private:
    void MakeEntry();
    void Show(CellPos cell, const std::string &shown);
    void WriteCell();

    HoldingsTable &table_;
    ErrorHandOff &failures_;
    std::optional<OwnedWidget> entry_;
    CellPos cell_;
    std::string original_;
    bool open_ = false;
    // While the entry is being hidden: an input method commits at that
    // focus-out, and what it commits belongs to the cell.
    bool closing_ = false;
    SignalConnection changed_;
    Listeners<GtkWidget *> made_;
};
