/*
 * Puts a real grid in a shown GTK window and drives it with hand-made GDK events, so that the
 * widgets' own signal handlers run. Each input method fills in an event, hands it to GTK and then
 * lets the main loop settle, so a test can check the outcome as soon as the call returns. Cell
 * positions come from the grid's current geometry and therefore follow its scrolling.
 */
#include "GridTestWindow.h"

#include <string>

namespace {

// Takes ownership of the event. Freeing it also drops the reference to its window, which is why
// the callers take one with g_object_ref.
void Deliver(GdkEvent *event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

GridTestWindow::GridTestWindow(HoldingsTable &table, int width, int height)
    : Grid(table), After("after") {
    Box.pack_start(Grid, Gtk::PACK_EXPAND_WIDGET);
    Box.pack_start(After, Gtk::PACK_SHRINK);
    Window.add(Box);
    Window.set_default_size(width, height);
    Window.move(0, 0);
    Window.show_all();
    // The window has to be mapped before it can take the X focus, so the pending events are run
    // first.
    Settle();
    // No window manager runs under Xvfb: the window takes the X input focus
    // itself, so that GTK treats it as the active window as on a desktop.
    Window.get_window()->focus(GDK_CURRENT_TIME);
    Settle();
    // GTK passes key events on to the focus widget, so the canvas needs the focus for Key to reach
    // the grid.
    Grid.Canvas().grab_focus();
    Settle();
}

void GridTestWindow::Settle() {
    // Redrawing and flushing can bring in new events, so the queue is drained again after them.
    // Timeouts that are not yet due are not waited for.
    for (int round = 0; round < 3; ++round) {
        while (Gtk::Main::events_pending())
            Gtk::Main::iteration(false);
        gdk_window_process_all_updates();
        gdk_flush();
    }
}

// The caller owns the returned event and passes it to Deliver. The coordinates are relative to the
// canvas.
GdkEvent *GridTestWindow::NewButtonEvent(GdkEventType type, int x, int y, guint button,
                                         guint state) {
    GdkEvent *event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(Grid.Canvas().get_window()->gobj()));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.state = state;
    event->button.button = button;
    event->button.device = gdk_device_get_core_pointer();
    return event;
}

void GridTestWindow::Press(int x, int y, guint button, guint state) {
    Deliver(NewButtonEvent(GDK_BUTTON_PRESS, x, y, button, state));
    Settle();
}

void GridTestWindow::Release(int x, int y, guint button, guint state) {
    // X reports the button state from just before the event, so a release still has its own button
    // set. Buttons other than 1 are given the mask of button 3.
    const guint held = button == 1 ? GDK_BUTTON1_MASK : GDK_BUTTON3_MASK;
    Deliver(NewButtonEvent(GDK_BUTTON_RELEASE, x, y, button, state | held));
    Settle();
}

void GridTestWindow::Motion(int x, int y, guint state) {
    GdkEvent *event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(Grid.Canvas().get_window()->gobj()));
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
    // Key events go to the top-level window, not to the canvas as the pointer events do.
    event->key.window = GDK_WINDOW(g_object_ref(Window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    // gdk_event_free releases this string with g_free, so it must come from the GLib allocator.
    event->key.string = g_strdup("");
    GdkKeymapKey *keys = nullptr;
    gint count = 0;
    // GTK matches key bindings by the hardware keycode too. A key value that the keymap lacks
    // leaves the code at zero.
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
    event->scroll.window = GDK_WINDOW(g_object_ref(Grid.Canvas().get_window()->gobj()));
    event->scroll.send_event = TRUE;
    event->scroll.time = GDK_CURRENT_TIME;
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
    // Row 0 holds the captions, so the table needs one row more than the data.
    table.SetRowCount(dataRows + 1);
    for (int col = 1; col < ColCount; ++col)
        table.SetCell(col, 0, "Caption" + std::to_string(col));
    for (int row = 1; row <= dataRows; ++row) {
        table.SetCell(0, row, std::to_string(row));
        table.SetCell(1, row, "c" + std::to_string(row));
    }
}
