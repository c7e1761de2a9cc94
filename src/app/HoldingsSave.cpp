#include "app/HoldingsSave.h"

#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"

bool HasUnsavedChanges(const ProgramState &state, const HoldingsTable &grid) {
    return SaveTextDigest(grid) != state.SavedTextDigest;
}

bool SaveNeedsConfirmation(const ProgramState &state) {
    return state.HoldingsFileNotLoaded;
}

void SaveHoldings(ProgramState &state, const HoldingsTable &grid) {
    state.SavedTextDigest = SaveGridToCsv(grid, state.CsvPath);
    state.HoldingsFileNotLoaded = false;
}
