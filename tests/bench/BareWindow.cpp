// The start-up floor as it was measured while the program was built on the
// C++ binding: the same bare window written with gtkmm, kept beside the C one
// (BareCWindow.cpp) for the record of what the binding costs.
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

int main(int argc, char *argv[]) {
    Gtk::Main kit(argc, argv);
    Gtk::Window window;
    window.set_title("floor");
    window.set_default_size(691, 582);
    Gtk::Label label("合計配当金額");
    window.add(label);
    window.show_all_children();
    Gtk::Main::run(window);
    return 0;
}
