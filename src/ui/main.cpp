#include <cfenv>
#include <csignal>

#include <gtkmm/main.h>

#include "app/ProgramLifecycle.h"
#include "ui/GtkDialogs.h"
#include "ui/Unit1.h"

int main(int argc, char *argv[]) {
    // Every handler runs with the floating-point exceptions masked, so a
    // division by zero gives an infinity and 0/0 a NaN instead of a trap.
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // A write past the user's file-size limit (ulimit -f) would otherwise
    // end the program; ignored, the write fails and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    // GTK takes its own options from the command line; the program has none.
    Gtk::Main kit(argc, argv);
    TGtkDialogs dialogs;
    TForm1 Form1(dialogs, ProgramDirectory());
    Gtk::Main::run(Form1);
    return 0;
}
