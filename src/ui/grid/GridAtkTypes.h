#pragma once

#include <atk/atk.h>

#include "ui/gtk/GObjectRef.h"

class GridAccessible;

// The GObject types behind GridAccessible.

// The table object's type, derived at run time from the type the loaded
// accessibility module gives a plain container, so the grid keeps all the
// toolkit's widget behaviour (focus, bounds, states). 0 when no such module
// is loaded.
GType GridTableAtkType();
// The grid the table object answers for; nullptr once the grid is gone.
void SetGridTableOwner(AtkObject *table, GridAccessible *owner);
GridAccessible *GridTableOwner(AtkObject *table);

// A new cell object of the table's grid.
GObjectRef<AtkObject> NewGridCellAtk(AtkObject *table, int col, int row, AtkRole role);
