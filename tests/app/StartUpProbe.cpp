// Starts the program's settings and holdings on a directory as the window does and prints how
// that ended, the row count, the first stock code and the code column's
// position, so that a test can run the start in a process of its own (under a
// fault-injection library, for one).
#include <iostream>

#include "../files/Outcome.h"
#include "app/StartUp.h"

int main(int argc, char *argv[]) {
    if (argc != 2)
        return 2;
    ProgramSettings settings;
    HoldingsDocument document;
    const std::string outcome = OutcomeOf([&] { StartUp(settings, document, argv[1]); });
    const HoldingsTable &grid = document.Table();
    std::cout << outcome << "; rows " << grid.RowCount() << "; code " << grid.Cells(1, 1)
              << "; CodeCol " << settings.Columns().CodeCol << "\n";
    return 0;
}
