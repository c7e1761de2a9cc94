#pragma once

#include <gtk/gtk.h>

// The settings' font for the widgets made while this is in scope.
class WidgetFont {
  public:
    explicit WidgetFont(const char *name) {
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &previous_, nullptr);
        g_object_set(gtk_settings_get_default(), "gtk-font-name", name, nullptr);
    }
    ~WidgetFont() {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", previous_, nullptr);
        g_free(previous_);
    }
    WidgetFont(const WidgetFont &) = delete;
    WidgetFont &operator=(const WidgetFont &) = delete;

  private:
    gchar *previous_ = nullptr;
};
