#pragma once

#include <string>

// Tables shaped as the users' own: each row names one of a few thousand
// companies (4 to 10 kana and kanji, no digits), prices carry thousands
// separators and so stand quoted in the file, and the three calculated
// columns are empty, as an import leaves them. The same seed gives the same
// table on every machine.

// How the file's lines stand: as a save writes them, with CR LF line ends, or
// with every field quoted whether it needs it or not (as some programs that
// the user edits the file with write it).
enum class HoldingsFileForm { Saved, CrLf, Quoted };

// Writes a holdings file of dataRows such rows in the form given.
void WriteUsersShapeHoldings(const std::string &path, int dataRows,
                             HoldingsFileForm form = HoldingsFileForm::Saved);

// Writes a broker export in Shift_JIS of that many holdings, 40 fields a line
// with the five read at the positions UsersShapeBrokerColumns gives.
void WriteUsersShapeBrokerFile(const std::string &path, int holdings);
