// The floor of the start-up benchmark on the toolkit's own C interface: a
// bare window of the program's size and title with one Japanese label, so
// that what the program adds on top of GTK itself shows as a ratio.
#include <gtk/gtk.h>

int main(int argc, char *argv[]) {
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Haruvest");
    gtk_window_set_default_size(GTK_WINDOW(window), 691, 582);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("合計配当金額"));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
