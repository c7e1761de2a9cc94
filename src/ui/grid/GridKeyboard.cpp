#include "ui/grid/GridKeyboard.h"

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
        KeyIntent intent = Navigate(gridKey, key.Shift, rows);
        intent.CloseEditor = true;
        return intent;
    }
    case GridKey::Tab:
        // Back to the grid, from where the window's focus chain goes on.
        return {.CloseEditor = true};
    default:
        return {};
    }
}

KeyIntent GridKeyboard::Navigate(GridKey key, bool extend, KeyRows rows) {
    KeyIntent intent{.Redraw = true, .Handled = true};
    const int target = NavigationTarget(key, rows.Row, rows.RowCount, rows.PageRows);
    if (target >= 0) {
        intent.MoveToRow = target;
        intent.ExtendSelection = extend;
    }
    return intent;
}
