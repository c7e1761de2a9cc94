#pragma once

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
