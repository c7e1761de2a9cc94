#pragma once

#include <gtk/gtk.h>

#include "ui/grid/GridGeometry.h"
#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/OwnedWidget.h"

// The grid's two scroll bars and their adjustments, kept in step with the
// scroll position of the geometry: a position the grid sets goes to the
// bars, one the user gives with a bar goes to the geometry.
class GridScrolling {
  public:
    explicit GridScrolling(GridGeometry &geometry);
    GridScrolling(const GridScrolling &) = delete;
    GridScrolling &operator=(const GridScrolling &) = delete;

    GtkWidget *HorizontalBar() const { return hbar_.get(); }
    GtkWidget *VerticalBar() const { return vbar_.get(); }
    // Each tells of a move with "value-changed"; hand it to FollowBars.
    GtkAdjustment *Horizontal() const { return horizontal_.get(); }
    GtkAdjustment *Vertical() const { return vertical_.get(); }

    // Which bars show for the grid at its new size.
    void ChooseBars(const GtkAllocation &allocation);
    // The bars' ranges and pages after the table or the view changed size.
    void UpdateRanges();
    // Scrolls by pixels, or just far enough to show a cell.
    void ScrollBy(int dx, int dy);
    void ScrollToShow(int col, int row);
    // A bar moved: whether it was the user, whose position the geometry
    // then takes, rather than the grid's own setting.
    bool FollowBars();

  private:
    void ShowPosition();

    GridGeometry &geometry_;
    GObjectRef<GtkAdjustment> horizontal_;
    GObjectRef<GtkAdjustment> vertical_;
    OwnedWidget hbar_;
    OwnedWidget vbar_;
    // While the grid itself sets the bars, their moves are not the user's.
    bool setting_ = false;
};
