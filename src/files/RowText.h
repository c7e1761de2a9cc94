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
// Whether a field is written between quotes: it holds a blank, a quote or
// the delimiter.
bool FieldNeedsQuotes(std::string_view field);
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

// Where a field lies in the text it was cut from.
struct FieldRun {
    std::size_t Offset = 0;
    std::size_t Size = 0;
};
// Splits text as SplitRowText(text, false, ...) does, without copying: a
// quoted field's doubled quotes are made single where the field lies, so
// every field is a run of text's own bytes. Bytes after the last field of
// the line may change. Puts the first runs.size() fields in runs and returns
// how many fields the text has.
std::size_t SplitRowTextInPlace(char *text, std::size_t length, std::span<FieldRun> runs);
