#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

using FieldList = std::vector<std::string>;

std::string JoinRowText(std::span<const std::string> fields);
// Appends the row text of the fields to out, so that a whole file can be
// written into one buffer.
void AppendRowText(std::string &out, std::span<const std::string> fields);
// Whether a field is written between quotes: it holds a blank, a quote or a
// comma. Any other field is written as it stands.
bool NeedsQuotes(std::string_view field);
// Empties fields, then appends the fields of text. Strict mode splits at
// commas only and keeps blanks; normal mode also drops and splits at blanks.
void SplitRowText(std::string_view text, bool strict, FieldList &fields);
