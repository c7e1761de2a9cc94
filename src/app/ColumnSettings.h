#pragma once

#include "app/IniFile.h"
#include "import/BrokerColumns.h"

// Reads the five positions from section "SBI", each with its default.
void ReadColumnSettings(const TIniFile &iniFile, BrokerColumns &columns);

// The five defaults, for a run whose settings file cannot be read.
void UseDefaultColumnSettings(BrokerColumns &columns);

// Writes the five positions to section "SBI" in the same order, then the
// file once: a large settings file would make every close slow if each
// position rewrote it. A failed write leaves the file as it was.
void WriteColumnSettings(TIniFile &iniFile, const BrokerColumns &columns);
