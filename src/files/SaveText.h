#pragma once

#include "files/TextSink.h"
#include "table/HoldingsTable.h"

// Hands the bytes that saving the table writes to sink, in pieces of a few
// hundred kilobytes: every row's text followed by an LF. A million-row table
// is then written and fingerprinted without ever being held whole.
void WriteSaveText(const HoldingsTable &table, const TextSink &sink);

// The same, worked out by several threads a block of rows at a time while
// the calling thread hands the blocks to sink in order; WriteSaveText takes
// this way for a big table. The sink is only ever called on the calling
// thread.
void WriteSaveTextInBlocks(const HoldingsTable &table, const TextSink &sink, int rowsPerBlock,
                           int workers);
