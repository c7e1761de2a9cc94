#pragma once

#include <string>
#include <string_view>
#include <vector>

using FieldList = std::vector<std::string>;

std::string JoinRowText(const FieldList &fields);
// Empties fields, then appends the fields of text. Strict mode splits at
// commas only and keeps blanks; normal mode also drops and splits at blanks.
void SplitRowText(std::string_view text, bool strict, FieldList &fields);
