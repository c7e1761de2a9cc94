#pragma once

#include <optional>

#include "ui/grid/EditStart.h"

// The keys the grid acts on, independent of the keypad or main-block variant.
enum class GridKey {
    Other,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    F2,
    Delete,
    Escape,
    Tab,
};

GridKey ClassifyKey(unsigned keyval);

// The row a navigation key leads to from row, or -1 for a key that does not
// move the current row. The grid selects whole rows, so Left and Right step
// a row like Up and Down; nothing ever moves past the last row or into the
// caption row, and without data rows nothing moves at all.
int NavigationTarget(GridKey key, int row, int rowCount, int pageRows);

struct KeyPress {
    unsigned Keyval = 0;
    bool Shift = false;
};

// Where the current row is, for the keys that move it.
struct KeyRows {
    int Row = 0;
    int RowCount = 0;
    int PageRows = 0;
};

// What the grid is to do about one key press, in this order: give the cell
// back the text it had and the focus back to the grid, or close the editor
// keeping the text; open the editor; empty the current cell; make a row
// current; redraw. Handled stops the key; without it GTK goes on with the
// key (Tab to the next control, the editor's own keys).
struct KeyIntent {
    bool CancelEditor = false;
    bool CloseEditor = false;
    std::optional<EditStart> OpenEditor = std::nullopt;
    bool EmptyCell = false;
    std::optional<int> MoveToRow = std::nullopt;
    bool ExtendSelection = false;
    bool Redraw = false;
    bool Handled = false;
    bool operator==(const KeyIntent &) const = default;
};

// The grid's keys, with no display. On the grid, the input method hears a
// key first: a printable key comes back from it as a commit, which opens the
// editor, or begins a composition in the cell, so the grid acts only on what
// it leaves. While the editor is open the keys are the editor's, except the
// few that end the editing; during a composition in the editor they are all
// the input method's (Escape cancels the composition, Enter commits it).
class GridKeyboard {
  public:
    // A key pressed on the grid. inputMethodTakes() offers it to the input
    // method and says whether it was taken; it is asked only while no editor
    // is open, since the keys the editor leaves alone reach the grid too.
    template <typename Offer>
    static KeyIntent GridPress(KeyPress key, bool editorOpen, KeyRows rows,
                               Offer &&inputMethodTakes) {
        if (editorOpen)
            return {};
        if (inputMethodTakes())
            return {.Handled = true};
        return GridKeyLeftByInputMethod(key, rows);
    }
    // A key released on the grid: the input method's when no editor is open.
    template <typename Offer> static bool GridRelease(bool editorOpen, Offer &&inputMethodTakes) {
        return !editorOpen && inputMethodTakes();
    }
    // A key pressed in the open editor.
    static KeyIntent EditorPress(KeyPress key, bool composing, KeyRows rows);

  private:
    static KeyIntent GridKeyLeftByInputMethod(KeyPress key, KeyRows rows);
    static KeyIntent Navigate(GridKey key, bool extend, KeyRows rows);
};
