// Moving the current row and redrawing the grid, for a table of a thousand
// rows and one of a million: the grid draws only the visible cells, so both
// should cost the same.
// Needs an X server, e.g.
//   tests/support/private_xvfb.py build/tests/bench/grid_draw_benchmark
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <gtk/gtk.h>

#include "table/HeaderCaptions.h"
#include "ui/grid/StringGrid.h"
#include "ui/gtk/OwnedWidget.h"

namespace {

void ProcessPendingEvents() {
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

void BM_MoveCurrentRowAndRedraw(benchmark::State &state) {
    const int dataRows = static_cast<int>(state.range(0));
    HoldingsTable table;
    table.SetRowCount(dataRows + 1);
    SetHeaderCaptions(table);
    for (int row = 1; row <= dataRows; ++row) {
        table.SetCell(0, row, std::to_string(row));
        table.SetCell(2, row, "見本商事");
        table.SetCell(3, row, "100");
    }
    const OwnedWidget window(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_default_size(GTK_WINDOW(window.get()), 691, 482);
    TStringGrid grid(table);
    gtk_container_add(GTK_CONTAINER(window.get()), grid.Widget());
    gtk_widget_show_all(window.get());
    ProcessPendingEvents();
    GdkWindow *canvas = gtk_widget_get_window(grid.Canvas());

    int row = 1;
    for (auto _ : state) {
        // Jumps across the whole table, so every move scrolls.
        row = (row + 7919) % dataRows + 1;
        grid.MoveCurrent(1, row, false);
        grid.TableChanged();
        gdk_window_invalidate_rect(canvas, nullptr, FALSE);
        gdk_window_process_updates(canvas, TRUE);
        gdk_display_sync(gdk_display_get_default());
    }
}

} // namespace

BENCHMARK(BM_MoveCurrentRowAndRedraw)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
