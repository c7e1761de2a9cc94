#pragma once

#include <utility>

#include <gtk/gtk.h>

// A widget that its holder owns, as a member owns its parts: destroyed when
// the holder goes, which also takes it out of its container, and kept alive
// until then even when the container goes first.
class OwnedWidget {
  public:
    explicit OwnedWidget(GtkWidget *widget) : widget_(widget) { g_object_ref_sink(widget_); }
    OwnedWidget(const OwnedWidget &) = delete;
    OwnedWidget &operator=(const OwnedWidget &) = delete;
    ~OwnedWidget() {
        gtk_widget_destroy(widget_);
        g_object_unref(widget_);
    }

    GtkWidget *get() const { return widget_; }

  private:
    GtkWidget *widget_;
};
