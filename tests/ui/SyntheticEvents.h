#pragma once

#include <gtk/gtk.h>

// Handles an event made for a test as GTK handles one from the X server, and
// frees it.
void Deliver(GdkEvent *event);

// Delivers a button event to a widget's own window as the X server would
// deliver it; the event is handled before this returns.
void SendButton(GtkWidget *widget, GdkEventType type, int x, int y, guint button, guint state);

// A left click: the press, then the release with the button held.
void SendClick(GtkWidget *widget, int x, int y, guint state = 0);
