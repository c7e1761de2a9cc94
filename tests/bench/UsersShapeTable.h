#pragma once

#include <string>

// Tables shaped as the users' own: each row names one of a few thousand
// companies (4 to 10 kana and kanji, no digits), prices carry thousands
// separators and so stand quoted in the file, and the three calculated
// columns are empty, as an import leaves them. The same seed gives the same
// table on every machine.

// Writes a holdings file of dataRows such rows, as a save writes it, or with
// CR LF line ends and every field quoted where saveForm is false.
void WriteUsersShapeHoldings(const std::string &path, int dataRows, bool saveForm = true);

// Writes a broker export in Shift_JIS of that many holdings, 40 fields a line
// with the five read at the positions UsersShapeBrokerColumns gives.
void WriteUsersShapeBrokerFile(const std::string &path, int holdings);
