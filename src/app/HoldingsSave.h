#pragma once

#include "app/ProgramLifecycle.h"
#include "table/HoldingsTable.h"

// Whether a save now would write something other than what the holdings
// file was last loaded or saved as, or the file no longer holds what the
// table last saved. An edit undone by hand is no change.
bool HasUnsavedChanges(const ProgramState &state, const HoldingsTable &grid);

// Whether a save must be confirmed first: it would replace a holdings file
// with content that start-up could not load.
bool SaveNeedsConfirmation(const ProgramState &state);

// Whether a save must be confirmed first: another program has changed or
// created the holdings file since the table last loaded or saved it.
bool HoldingsFileChangedElsewhere(const ProgramState &state);

// Saves the table to the holdings file, keeping the file it replaces in the
// folder backup/ beside it. Once the save has succeeded the
// table counts as saved, and the file as one that the table holds. Raises
// what SaveGridToCsv raises, and then changes nothing of the state.
void SaveHoldings(ProgramState &state, const HoldingsTable &grid);
