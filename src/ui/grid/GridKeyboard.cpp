/*
 * Decides what a key press means to the grid without carrying it out: a keyval is folded into a
 * GridKey, which then becomes a KeyIntent for the caller to act on. Presses on the grid and
 * presses in the open editor take separate paths that meet in Navigate, which gets its row from
 * NavigationTarget. No state is kept between calls, so the row, row count and page size must be
 * current at each press.
 */
#include "ui/grid/GridKeyboard.h"

#include <algorithm>

#include <gdk/gdkkeysyms.h>

#include "table/HoldingsTable.h"

GridKey ClassifyKey(unsigned keyval) {
    switch (keyval) {
    case GDK_Up:
    // With Num Lock on, the keypad sends digit keyvals such as GDK_KP_8 instead, which end up as
    // Other.
    case GDK_KP_Up:
        return GridKey::Up;
    case GDK_Down:
    case GDK_KP_Down:
        return GridKey::Down;
    case GDK_Left:
    case GDK_KP_Left:
        return GridKey::Left;
    case GDK_Right:
    case GDK_KP_Right:
        return GridKey::Right;
    case GDK_Page_Up:
    case GDK_KP_Page_Up:
        return GridKey::PageUp;
    case GDK_Page_Down:
    case GDK_KP_Page_Down:
        return GridKey::PageDown;
    case GDK_Home:
    case GDK_KP_Home:
        return GridKey::Home;
    case GDK_End:
    case GDK_KP_End:
        return GridKey::End;
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_ISO_Enter:
        return GridKey::Enter;
    case GDK_F2:
        return GridKey::F2;
    case GDK_Delete:
    case GDK_KP_Delete:
        return GridKey::Delete;
    case GDK_Escape:
        return GridKey::Escape;
    case GDK_Tab:
    case GDK_KP_Tab:
    // Shift+Tab usually arrives as this keyval.
    case GDK_ISO_Left_Tab:
        return GridKey::Tab;
    default:
        return GridKey::Other;
    }
}

int NavigationTarget(GridKey key, int row, int rowCount, int pageRows) {
    const int first = FixedRows;
    const int last = rowCount - 1;
    // Also keeps std::clamp below from getting a lower bound above its upper one, which is
    // undefined.
    if (last < first)
        return -1;
    int target = row;
    switch (key) {
    case GridKey::Up:
    case GridKey::Left:
        target = row - 1;
        break;
    case GridKey::Down:
    case GridKey::Right:
        target = row + 1;
        break;
    case GridKey::PageUp:
        target = row - pageRows;
        break;
    case GridKey::PageDown:
        target = row + pageRows;
        break;
    case GridKey::Home:
        target = first;
        break;
    case GridKey::End:
        target = last;
        break;
    default:
        return -1;
    }
    // With 10 rows, PageDown by 5 from row 7 aims at 12 and gives 9. At an edge the result is the
    // row itself, not -1.
    return std::clamp(target, first, last);
}

KeyIntent GridKeyboard::GridKeyLeftByInputMethod(KeyPress key, KeyRows rows) {
    const GridKey gridKey = ClassifyKey(key.Keyval);
    switch (gridKey) {
    case GridKey::Other:
    case GridKey::Tab:
    case GridKey::Escape:
        return {};
    case GridKey::Enter:
        return {.OpenEditor = EditStart::SelectAll, .Handled = true};
    case GridKey::F2:
        return {.OpenEditor = EditStart::CaretAtEnd, .Handled = true};
    case GridKey::Delete:
        return {.EmptyCell = true, .Handled = true};
    default:
        // A new GridKey without a case of its own would land here and be swallowed, since Navigate
        // marks every key as handled.
        return Navigate(gridKey, key.Shift, rows);
    }
}

KeyIntent GridKeyboard::EditorPress(KeyPress key, bool composing, KeyRows rows) {
    if (composing)
        return {};
    const GridKey gridKey = ClassifyKey(key.Keyval);
    switch (gridKey) {
    case GridKey::Escape:
        return {.CancelEditor = true, .Redraw = true, .Handled = true};
    case GridKey::Enter:
        return {.CloseEditor = true, .Handled = true};
    case GridKey::Up:
    case GridKey::Down:
    case GridKey::PageUp:
    case GridKey::PageDown: {
        // The intent closes the editor before it moves, so the text stays in the row it was typed
        // in.
        KeyIntent intent = Navigate(gridKey, key.Shift, rows);
        intent.CloseEditor = true;
        return intent;
    }
    case GridKey::Tab:
        // Back to the grid, from where the window's focus chain goes on.
        return {.CloseEditor = true};
    // Left, Right, Home and End come here, unlike on the grid, and are left to the entry.
    default:
        return {};
    }
}

KeyIntent GridKeyboard::Navigate(GridKey key, bool extend, KeyRows rows) {
    KeyIntent intent{.Redraw = true, .Handled = true};
    const int target = NavigationTarget(key, rows.Row, rows.RowCount, rows.PageRows);
    // Without a target the key still counts as handled, but ExtendSelection stays false even with
    // Shift held.
    if (target >= 0) {
        intent.MoveToRow = target;
        intent.ExtendSelection = extend;
    }
    return intent;
}
