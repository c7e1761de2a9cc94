#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/LineData.h"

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

// The byte between fields, and the one that quotes a field.
constexpr char FieldDelimiter = ',';
constexpr char FieldQuote = '"';

// Whether a field holds a byte that only quotes keep: a blank, a quote or the
// delimiter.
bool FieldHoldsQuotedBytes(std::string_view field);
// Whether a field is written between quotes: it holds such a byte, or it
// starts a file with the bytes of a byte-order mark. The mark is looked for
// only at the start of a file, so every other field costs the byte scan alone.
inline bool FieldNeedsQuotes(std::string_view field, FieldPlace place) {
    return FieldHoldsQuotedBytes(field) ||
           (place == FieldPlace::FileStart && StartsWithByteOrderMark(field));
}

// Writes a field as a row text holds it, through put, which takes a char or
// a string_view: as it is, or between quotes with each quote doubled. Every
// writer of row text goes through here; a long field goes out in the runs
// between its quotes, never copied whole.
template <typename Put> void PutFieldText(std::string_view field, FieldPlace place, Put &&put) {
    if (!FieldNeedsQuotes(field, place)) {
        put(field);
        return;
    }
    put(FieldQuote);
    std::size_t start = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == FieldQuote) {
            put(field.substr(start, i + 1 - start));
            put(FieldQuote);
            start = i + 1;
        }
    }
    put(field.substr(start));
    put(FieldQuote);
}

// The row text of the fields, the first of them standing at firstField: a
// line of a file but the first, unless said otherwise.
std::string JoinRowText(std::span<const std::string> fields,
                        FieldPlace firstField = FieldPlace::Elsewhere);
// Empties fields, then appends the fields of text. Strict mode splits at
// commas only and keeps blanks; normal mode also drops and splits at blanks.
void SplitRowText(std::string_view text, bool strict, FieldList &fields);

// Where a field lies in the text it was cut from.
struct FieldRun {
    std::size_t Offset = 0;
    std::size_t Size = 0;
};
// How many fields a text has, and whether joining them, the first standing at
// the place given, writes the text back byte for byte: then a file of such
// lines is already what a save of its table writes.
struct InPlaceSplit {
    std::size_t Fields = 0;
    bool IsJoinedText = false;
};
// Splits text as SplitRowText(text, false, ...) does, without copying: a
// quoted field's doubled quotes are made single where the field lies, so
// every field is a run of text's own bytes. Bytes after the last field of
// the line may change. Puts the first runs.size() fields in runs.
InPlaceSplit SplitRowTextInPlace(char *text, std::size_t length, std::span<FieldRun> runs,
                                 FieldPlace firstField = FieldPlace::Elsewhere);
