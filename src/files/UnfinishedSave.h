#pragma once

#include <optional>
#include <string>

#include "files/TextFingerprint.h"

// The note that a write in place is under way: a crash, a kill or a power cut
// part-way leaves a file that is neither the old text nor the new, and the
// note tells the next start which version holds the complete earlier table.
// It is on disk before the first byte of the file is overwritten and goes
// once a save has put a whole text in place.
struct UnfinishedSave {
    // The version holding the text the write replaces, a name in the folder
    // that holds the note.
    std::string Version;
    // Of the text the file held before that write, and of the one it wrote.
    TextFingerprintValue Old{};
    TextFingerprintValue New{};

    // Whether a file of these bytes is one the write left part-way.
    bool LeftTorn(const TextFingerprintValue &file) const { return file != Old && file != New; }
};

// Writes the note at path, synced with its folder; false with errno set when
// it could not be.
bool WriteUnfinishedSave(const std::string &path, const UnfinishedSave &note);
// The note at path; nothing when there is none, or none that reads as one.
std::optional<UnfinishedSave> ReadUnfinishedSave(const std::string &path);
void RemoveUnfinishedSave(const std::string &path);
