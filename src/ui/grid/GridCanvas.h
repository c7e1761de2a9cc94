#pragma once

#include <gtkmm.h>

class GridAccessible;

// The grid's drawing area. It takes the keyboard focus, so it is also what
// assistive technologies meet as the grid: it answers with the grid's own
// table object instead of the toolkit's plain one.
class GridCanvas : public Gtk::Fixed {
  public:
    // nullptr gives the toolkit's object back, for the grid's last moments.
    void SetAccessible(GridAccessible *accessible) { accessible_ = accessible; }

  protected:
    Glib::RefPtr<Atk::Object> on_get_accessible() override;

  private:
    GridAccessible *accessible_ = nullptr;
};
