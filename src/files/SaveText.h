#pragma once

#include "files/TextSink.h"
#include "table/HoldingsTable.h"

// Hands the bytes that saving the table writes to sink, in pieces of a few
// hundred kilobytes: every row's text followed by an LF. A million-row table
// is then written and fingerprinted without ever being held whole.
void WriteSaveText(const HoldingsTable &table, const TextSink &sink);
