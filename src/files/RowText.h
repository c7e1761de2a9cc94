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
// How many bytes a field takes in a row text, and writing them at out,
// which returns the end; for writing a whole table into a buffer of its
// exact size.
std::size_t FieldTextSize(std::string_view field);
char *WriteFieldText(char *out, std::string_view field);
// The byte between fields.
constexpr char FieldDelimiter = ',';
// Empties fields, then appends the fields of text. Strict mode splits at
// commas only and keeps blanks; normal mode also drops and splits at blanks.
void SplitRowText(std::string_view text, bool strict, FieldList &fields);
