#include "ui/grid/GridCanvas.h"

#include "ui/grid/GridAccessible.h"

Glib::RefPtr<Atk::Object> GridCanvas::on_get_accessible() {
    AtkObject *object = accessible_ ? accessible_->Object() : nullptr;
    // The grid keeps its own reference; this one is the caller's to drop.
    return object ? Glib::wrap(object, true) : Gtk::Fixed::on_get_accessible();
}
