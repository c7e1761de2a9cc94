// Loads a holdings file and saves the table over another, with earlier
// versions kept in backup/ beside it, and prints how the save ended, so that
// a test can run the save in a process of its own (under a fault-injection
// library, for one).
#include <iostream>

#include "Outcome.h"
#include "files/BackupFolder.h"
#include "files/FilePath.h"
#include "files/HoldingsFile.h"

int main(int argc, char *argv[]) {
    if (argc != 3)
        return 2;
    const std::string target = argv[1];
    HoldingsTable grid;
    LoadGridFromCsv(grid, argv[2]);
    BackupFolder backups(DirectoryPart(target) + "backup", "Dorvanta", ".csv");
    std::cout << OutcomeOf([&] { SaveGridToCsv(grid, target, &backups); }) << "\n";
    return 0;
}
