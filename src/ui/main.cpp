#include <cfenv>
#include <csignal>

#include <pango/pangocairo.h>

#include "app/StartUp.h"
#include "ui/GtkDialogs.h"
#include "ui/Unit1.h"
#include "ui/gtk/Signal.h"

namespace {

// The program ends when its window closes.
struct EventLoop {
    void End() { gtk_main_quit(); }
};

} // namespace

int main(int argc, char *argv[]) {
    // Every handler runs with the floating-point exceptions masked, so a
    // division by zero gives an infinity and 0/0 a NaN instead of a trap.
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // A write past the user's file-size limit (ulimit -f) would otherwise
    // end the program; ignored, the write fails and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    // GTK takes its own options from the command line; the program has none.
    gtk_init(&argc, &argv);
    // The font map reads the font configuration on a thread of its own; made
    // now, it does so while the window is built, instead of when the first
    // text is measured.
    pango_cairo_font_map_get_default();
    TGtkDialogs dialogs;
    TForm1 Form1(dialogs, ProgramDirectory());
    EventLoop loop;
    const SignalConnection closed = ConnectSignal<&EventLoop::End>(Form1.Window(), "hide", &loop);
    gtk_widget_show(GTK_WIDGET(Form1.Window()));
    gtk_main();
    return 0;
}
