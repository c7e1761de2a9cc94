#pragma once

#include <functional>
#include <gtk/gtk.h>

#include "table/HoldingsTable.h"
#include "ui/grid/StringGrid.h"
#include "ui/gtk/OwnedWidget.h"

// Gives the table dataRows data rows whose number column reads 1..n and whose
// code column reads "c1".."cn", so that row order and cell contents are easy
// to check; the captions read "Caption1".."Caption8".
void FillTable(HoldingsTable &table, int dataRows);

// A shown window holding the grid (and a button after it in the focus
// chain), with events delivered the way the X server would deliver them.
class GridTestWindow {
  public:
    explicit GridTestWindow(HoldingsTable &table, int width = 520, int height = 300);

    // Runs the main loop until nothing is pending, redraws included.
    void Settle();
    // Runs the main loop until condition holds, for 20 s at most; whether it
    // came to hold.
    bool SettleUntil(const std::function<bool()> &condition);

    void Press(int x, int y, guint button = 1, guint state = 0);
    void Release(int x, int y, guint button = 1, guint state = 0);
    void Motion(int x, int y, guint state = GDK_BUTTON1_MASK);
    void Click(int x, int y, guint state = 0);
    void ClickCell(int col, int row, guint state = 0);
    void Key(guint keyval, guint state = 0);
    void Type(gunichar character);
    void Wheel(GdkScrollDirection direction);

    // The centre of a cell on the canvas, at the current scroll position.
    int CellX(int col) const;
    int CellY(int row) const;

    OwnedWidget Window;
    OwnedWidget Box;
    TStringGrid Grid;
    OwnedWidget After;
};
