#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

using FieldList = std::vector<std::string>;

// Where a field stands in a file. Loading looks at a file's first bytes for
// a byte-order mark before it reads any field, so a first field that starts
// with the bytes of one is quoted: the opening quote keeps them from being
// taken for a mark, and loading strips it again. Anywhere else they are
// ordinary bytes and stand bare.
enum class FieldPlace { FileStart, Elsewhere };
constexpr FieldPlace PlaceInFile(int line, int field) {
    return line == 0 && field == 0 ? FieldPlace::FileStart : FieldPlace::Elsewhere;
}

// The row text of the fields as any line of a file but the first.
std::string JoinRowText(std::span<const std::string> fields);
// Whether a field is written between quotes: it holds a blank, a quote or
// the delimiter, or it starts a file with the bytes of a byte-order mark.
bool FieldNeedsQuotes(std::string_view field, FieldPlace place);
// How many bytes a field takes in a row text, and writing them at out,
// which returns the end; for writing a whole table into a buffer of its
// exact size.
std::size_t FieldTextSize(std::string_view field, FieldPlace place);
char *WriteFieldText(char *out, std::string_view field, FieldPlace place);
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
