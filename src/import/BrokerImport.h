#pragma once

#include <string>

#include "import/BrokerColumns.h"
#include "table/HoldingsTable.h"

// Replaces the data rows with one row per line of the broker's holdings file,
// after its first line. Raises EFOpenError, EGridException and
// EStringListError, each before anything of the table has changed.
void ImportBrokerFile(HoldingsTable &table, const std::string &path, const BrokerColumns &columns);
