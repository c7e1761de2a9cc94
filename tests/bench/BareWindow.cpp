// The floor of the start-up benchmark: a bare window with one Japanese label,
// started the way the program starts, so that what the program adds on top
// of the toolkit shows as a ratio.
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
