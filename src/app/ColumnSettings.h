#pragma once

#include "app/BrokerColumns.h"
#include "app/IniFile.h"

// Reads the five positions from section "SBI", each with its default.
void ReadColumnSettings(const TIniFile &iniFile, BrokerColumns &columns);

// Writes the five positions to section "SBI" in the same order; each write
// rewrites the file, and the first one that fails stops the rest.
void WriteColumnSettings(TIniFile &iniFile, const BrokerColumns &columns);
