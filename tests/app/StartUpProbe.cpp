// Starts the program's state on a directory as the window does and prints how
// that ended, the row count, the first stock code and the code column's
// position, so that a test can run the start in a process of its own (under a
// fault-injection library, for one).
#include <iostream>

#include "../files/Outcome.h"
#include "app/ProgramLifecycle.h"

int main(int argc, char *argv[]) {
    if (argc != 2)
        return 2;
    ProgramState state;
    HoldingsTable grid;
    const std::string outcome =
        OutcomeOf([&] { StartUp(state, grid, [](std::string_view) { return 0; }, argv[1]); });
    std::cout << outcome << "; rows " << grid.RowCount() << "; code " << grid.Cells(1, 1)
              << "; CodeCol " << state.Columns.CodeCol << "\n";
    return 0;
}
