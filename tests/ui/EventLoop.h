#pragma once

#include <gtk/gtk.h>

// Handles every event and main-loop source that is ready now.
inline void ProcessEvents() {
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

// Waits, for up to five seconds, for what the X server answers with events
// (a resize, a focus change) to have arrived and been handled.
template <typename Predicate> bool WaitUntil(Predicate done) {
    const gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!done() && g_get_monotonic_time() < end) {
        gdk_flush();
        if (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        else
            g_usleep(1000);
    }
    return done();
}
