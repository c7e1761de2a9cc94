#pragma once

#include <functional>

#include <gtk/gtk.h>

#include "ui/gtk/OwnedWidget.h"

// The table that holds the grid's canvas and its two scroll bars. Which bars
// show depends on the size the frame gets, so at each new size it first asks
// its owner to decide, and only then lays the three out.
class GridFrame {
  public:
    using BeforeLayout = std::function<void(const GtkAllocation &allocation)>;

    GridFrame();
    ~GridFrame();
    GridFrame(const GridFrame &) = delete;
    GridFrame &operator=(const GridFrame &) = delete;
    // Called from inside the allocation; an error leaving it goes to the
    // HandlerErrorSink and the layout goes on.
    void SetBeforeLayout(BeforeLayout beforeLayout);

    GtkWidget *Widget() const { return widget_.get(); }

  private:
    // Before the widget, so that it outlives it.
    BeforeLayout beforeLayout_;
    OwnedWidget widget_;
};
