/*
 * Builds GDK button events by hand and passes them to GTK's own dispatcher, so a test drives a
 * realized widget without a pointer or an X server round trip.
 */
#include "SyntheticEvents.h"

void Deliver(GdkEvent *event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void SendButton(GtkWidget *widget, GdkEventType type, int x, int y, guint button, guint state) {
    GdkEvent *event = gdk_event_new(type);
    // Freeing the event drops a reference to its window, so it needs one of its own.
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.state = state;
    event->button.button = button;
    event->button.device = gdk_device_get_core_pointer();
    Deliver(event);
}

void SendClick(GtkWidget *widget, int x, int y, guint state) {
    SendButton(widget, GDK_BUTTON_PRESS, x, y, 1, state);
    SendButton(widget, GDK_BUTTON_RELEASE, x, y, 1, state | GDK_BUTTON1_MASK);
}
