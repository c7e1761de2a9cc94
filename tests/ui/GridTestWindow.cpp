/*
 * Puts a grid in a real GTK window and drives it with synthetic mouse, key and wheel events. The
 * constructor does not return until the window is viewable, active and has its canvas focused,
 * because the events that follow rely on that. Each event is built by hand, delivered, and
 * followed by Settle, so a test can look at the outcome as soon as the call returns. Positions
 * come from the grid's geometry at the time of the call.
 */
#include "GridTestWindow.h"

#include <gtest/gtest.h>
#include <string>

#include "SyntheticEvents.h"

GridTestWindow::GridTestWindow(HoldingsTable &table, int width, int height)
    : Window(gtk_window_new(GTK_WINDOW_TOPLEVEL)), Box(gtk_vbox_new(FALSE, 0)), Grid(table),
      After(gtk_button_new_with_label("after")) {
    gtk_box_pack_start(GTK_BOX(Box.get()), Grid.Widget(), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(Box.get()), After.get(), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(Window.get()), Box.get());
    gtk_window_set_default_size(GTK_WINDOW(Window.get()), width, height);
    gtk_window_move(GTK_WINDOW(Window.get()), 0, 0);
    gtk_widget_show_all(Window.get());
    // The window must be viewable before it is given the focus below: X refuses the input focus to
    // a window that is not.
    EXPECT_TRUE(SettleUntil([this] {
        return gdk_window_is_viewable(gtk_widget_get_window(Window.get()));
    })) << "the window on the screen";
    // No window manager runs under Xvfb: the window takes the X input focus
    // itself, so that GTK treats it as the active window as on a desktop.
    gdk_window_focus(gtk_widget_get_window(Window.get()), GDK_CURRENT_TIME);
    EXPECT_TRUE(SettleUntil([this] { return gtk_window_is_active(GTK_WINDOW(Window.get())); }))
        << "the window active";
    gtk_widget_grab_focus(Grid.Canvas());
    Settle();
}

// Everything asked of the X server has been answered, and its outcome
// handled, once a round trip to the server brings no event and leaves GTK
// no idle work (layout, drawing). A main loop that never settles fails the
// test rather than hanging it.
void GridTestWindow::Settle() {
    // Monotonic time is in microseconds, and a change of the system clock does not affect it.
    const gint64 end = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    do {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        // Pending redraws are painted now, then the sync waits until the server has dealt with the
        // requests. Events this brings in are seen by the loop's condition, which starts another
        // round.
        gdk_window_process_all_updates();
        gdk_display_sync(gdk_display_get_default());
    } while (gtk_events_pending() && g_get_monotonic_time() < end);
    EXPECT_FALSE(gtk_events_pending()) << "the main loop still busy after 20 s";
}

// Settle alone is not enough when the outcome depends on an event that has yet to arrive, so this
// waits in between. The timer both sets the limit and wakes the blocking wait when no other event
// comes.
bool GridTestWindow::SettleUntil(const std::function<bool()> &condition) {
    bool late = false;
    const guint guard = g_timeout_add_seconds(
        20,
        [](gpointer late) -> gboolean {
            *static_cast<bool *>(late) = true;
            return FALSE;
        },
        &late);
    Settle();
    // Nothing left to handle: the main loop waits for the next event.
    while (!condition() && !late) {
        // Blocks until something happens. Without the guard timer this could wait for ever.
        gtk_main_iteration_do(TRUE);
        Settle();
    }
    // A guard that has fired has removed itself by returning FALSE. One still waiting must be
    // removed here, since it points at the local variable late.
    if (!late)
        g_source_remove(guard);
    return condition();
}

void GridTestWindow::Press(int x, int y, guint button, guint state) {
    SendButton(Grid.Canvas(), GDK_BUTTON_PRESS, x, y, button, state);
    Settle();
}

void GridTestWindow::Release(int x, int y, guint button, guint state) {
    // X reports the state as it was just before the event, so a release still shows its own button
    // as held. Any button other than 1 is given the mask of button 3.
    const guint held = button == 1 ? GDK_BUTTON1_MASK : GDK_BUTTON3_MASK;
    SendButton(Grid.Canvas(), GDK_BUTTON_RELEASE, x, y, button, state | held);
    Settle();
}

void GridTestWindow::Motion(int x, int y, guint state) {
    GdkEvent *event = gdk_event_new(GDK_MOTION_NOTIFY);
    // The event owns a reference to its window, which gdk_event_free drops, so one is taken here.
    event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Grid.Canvas())));
    event->motion.send_event = TRUE;
    event->motion.time = GDK_CURRENT_TIME;
    event->motion.x = x;
    event->motion.y = y;
    event->motion.state = state;
    event->motion.device = gdk_device_get_core_pointer();
    Deliver(event);
    Settle();
}

void GridTestWindow::Click(int x, int y, guint state) {
    Press(x, y, 1, state);
    Release(x, y, 1, state);
}

void GridTestWindow::ClickCell(int col, int row, guint state) {
    Click(CellX(col), CellY(row), state);
}

void GridTestWindow::Key(guint keyval, guint state) {
    GdkEvent *event = gdk_event_new(GDK_KEY_PRESS);
    // Keys go to the top-level window, not the canvas, so GTK passes them to whichever widget has
    // the focus, such as an open editor.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Window.get())));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    // Allocated because gdk_event_free frees the string.
    event->key.string = g_strdup("");
    GdkKeymapKey *keys = nullptr;
    gint count = 0;
    // The first key that yields the keyval supplies the hardware code. If the keymap has none, the
    // code stays 0 and the keyval alone identifies the key.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &count) &&
        count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    Deliver(event);
    Settle();
}

void GridTestWindow::Type(gunichar character) {
    Key(gdk_unicode_to_keyval(character));
}

void GridTestWindow::Wheel(GdkScrollDirection direction) {
    GdkEvent *event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Grid.Canvas())));
    event->scroll.send_event = TRUE;
    event->scroll.time = GDK_CURRENT_TIME;
    // The pointer is placed over the first data cell, so that cell has to exist.
    event->scroll.x = CellX(1);
    event->scroll.y = CellY(1);
    event->scroll.direction = direction;
    event->scroll.device = gdk_device_get_core_pointer();
    Deliver(event);
    Settle();
}

int GridTestWindow::CellX(int col) const {
    const GridGeometry &geometry = Grid.Geometry();
    return geometry.ColLeft(col) + geometry.ColWidth(col) / 2;
}

int GridTestWindow::CellY(int row) const {
    const GridGeometry &geometry = Grid.Geometry();
    return geometry.RowTop(row) + geometry.RowHeight() / 2;
}

void FillTable(HoldingsTable &table, int dataRows) {
    table.SetRowCount(dataRows + 1);
    // Starts at 1: the caption of the number column is left as the table has it.
    for (int col = 1; col < ColCount; ++col)
        table.SetCell(col, 0, "Caption" + std::to_string(col));
    for (int row = 1; row <= dataRows; ++row) {
        table.SetCell(0, row, std::to_string(row));
        table.SetCell(1, row, "c" + std::to_string(row));
    }
}
