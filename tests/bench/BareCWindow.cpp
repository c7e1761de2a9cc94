// The floor of the start-up benchmark on GTK's own C API, the way the program
// itself is built: a window of the program's size and title with one Japanese
// label, started the way the program starts, so that what the program adds on
// top of the toolkit shows as a ratio.
#include <gtk/gtk.h>

namespace {

void EndEventLoop(GtkWidget *, gpointer) {
    gtk_main_quit();
}

} // namespace

int main(int argc, char *argv[]) {
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Haruvest");
    gtk_window_set_default_size(GTK_WINDOW(window), 691, 582);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("合計配当金額"));
    g_signal_connect(window, "hide", G_CALLBACK(EndEventLoop), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
