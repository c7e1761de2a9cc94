// Loads a holdings file into a new table and prints how that ended and the
// table's row count, so that a test can run the load in a process of its own
// (under a fault-injection library, for one).
#include <iostream>

#include "Outcome.h"
#include "files/HoldingsFile.h"

int main(int argc, char *argv[]) {
    if (argc != 2)
        return 2;
    HoldingsTable grid;
    const std::string outcome = OutcomeOf([&] { LoadGridFromCsv(grid, argv[1]); });
    std::cout << outcome << "; rows " << grid.RowCount() << "\n";
    return 0;
}
