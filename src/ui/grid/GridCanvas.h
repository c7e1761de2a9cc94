#pragma once

#include <gtk/gtk.h>

#include "ui/gtk/OwnedWidget.h"

class GridAccessible;

// The grid's drawing area, a container with a window of its own in which the
// cell editor sits. It takes the keyboard focus, so it is also what assistive
// technologies meet as the grid: it answers with the grid's own table object
// instead of the toolkit's plain one.
class GridCanvas {
  public:
    GridCanvas();

    GtkWidget *Widget() const { return widget_.get(); }
    // nullptr gives the toolkit's object back, for the grid's last moments.
    void SetAccessible(GridAccessible *accessible);

  private:
    OwnedWidget widget_;
};
