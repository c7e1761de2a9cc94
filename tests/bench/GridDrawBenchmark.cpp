// Moving the current row and redrawing the grid, for a table of a thousand
// rows and one of a million: the grid draws only the visible cells, so both
// should cost the same.
// Needs an X server, e.g.
//   tests/support/private_xvfb.py build/tests/bench/grid_draw_benchmark
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <gtkmm.h>

#include "table/HeaderCaptions.h"
#include "ui/grid/StringGrid.h"

namespace {

void ProcessPendingEvents() {
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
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
    Gtk::Window window;
    window.set_default_size(691, 482);
    TStringGrid grid(table);
    window.add(grid);
    window.show_all();
    ProcessPendingEvents();
    const Glib::RefPtr<Gdk::Window> canvas = grid.Canvas().get_window();

    int row = 1;
    for (auto _ : state) {
        // Jumps across the whole table, so every move scrolls.
        row = (row + 7919) % dataRows + 1;
        table.MoveTo(1, row, false);
        grid.TableChanged();
        canvas->invalidate(false);
        canvas->process_updates(true);
        gdk_display_sync(gdk_display_get_default());
    }
}

} // namespace

BENCHMARK(BM_MoveCurrentRowAndRedraw)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    Gtk::Main kit(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
