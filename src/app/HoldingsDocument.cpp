#include "app/HoldingsDocument.h"

#include <sys/stat.h>
#include <utility>

#include "files/BackupFolder.h"
#include "files/FilePath.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"
#include "table/HeaderCaptions.h"

HoldingsDocument::HoldingsDocument(int defaultColWidth) : table_(defaultColWidth) {}

void HoldingsDocument::Open(std::string path, const TextWidthMeasure &measure,
                            const TextWidthBounds &bounds) {
    path_ = std::move(path);
    struct stat info {};
    const bool found = ::stat(path_.c_str(), &info) == 0;
    // A link counts as what it points to, a directory as no file.
    const bool isFile = found && !S_ISDIR(info.st_mode);
    // Until the load below succeeds the table holds nothing of the file; an
    // error on the way leaves the table as it was created. An empty or
    // missing file has nothing that a save could destroy.
    fileNotLoaded_ = isFile && info.st_size > 0;
    // An empty file loads as no table, but a save over it loses nothing: it
    // is the file that the table was opened on, until another program
    // writes it.
    fileVersion_.reset();
    if (found && S_ISREG(info.st_mode) && info.st_size == 0)
        fileVersion_ = FileVersion{IdentityOf(info), TextFingerprint().Value()};
    savedTextDigest_ = SaveTextDigest(table_);
    if (isFile) {
        const LoadedFile loaded = LoadGridFromCsv(table_, path_);
        fileVersion_ = loaded.Version;
        fileNotLoaded_ = false;
        // A file that a save wrote needs no second pass over a large table
        // before the window first shows.
        savedTextDigest_ = loaded.SavesAsRead ? loaded.Version.Fingerprint : SaveTextDigest(table_);
        AutoSizeGridColumns(table_, measure, {}, bounds);
    } else {
        SetHeaderCaptions(table_);
        savedTextDigest_ = SaveTextDigest(table_);
    }
}

bool HoldingsDocument::HasUnsavedChanges() const {
    // Another program that replaced or removed the file after a save leaves
    // the table as the only copy of it. A table that was only loaded belongs
    // to whatever the other program made of the file.
    return SaveTextDigest(table_) != savedTextDigest_ ||
           (savedThisRun_ && fileVersion_ && !FileStillHolds(path_, *fileVersion_));
}

bool HoldingsDocument::SaveNeedsConfirmation() const {
    return fileNotLoaded_;
}

bool HoldingsDocument::ChangedElsewhere() const {
    // A file that could not be loaded has a question of its own.
    return !fileNotLoaded_ && FileChangedSince(path_, fileVersion_);
}

// The fingerprint of the file's bytes, where the file is still the one the
// table last loaded or saved.
std::optional<TextFingerprintValue> HoldingsDocument::KnownFingerprint() const {
    struct stat info {};
    if (!fileVersion_ || ::stat(path_.c_str(), &info) != 0 ||
        IdentityOf(info) != fileVersion_->Identity)
        return std::nullopt;
    return fileVersion_->Fingerprint;
}

void HoldingsDocument::Save() {
    BackupFolder backups(DirectoryPart(path_) + "backup", "Dorvanta", ".csv");
    const FileVersion saved = SaveGridToCsv(table_, path_, &backups, KnownFingerprint());
    savedTextDigest_ = saved.Fingerprint;
    fileVersion_ = saved;
    fileNotLoaded_ = false;
    savedThisRun_ = true;
}
