#include "app/HoldingsDocument.h"

#include <sys/stat.h>
#include <utility>

#include "files/BackupFolder.h"
#include "files/FileErrors.h"
#include "files/FilePath.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"
#include "files/UnfinishedSave.h"
#include "table/HeaderCaptions.h"

void HoldingsDocument::Open(std::string path) {
    path_ = std::move(path);
    loadedFromFile_ = false;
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
    NoteSaved(SaveTextDigest(table_));
    if (isFile) {
        const LoadedFile loaded = LoadGridFromCsv(table_, path_);
        fileVersion_ = loaded.Version;
        fileNotLoaded_ = false;
        // No second pass over a large table before the window first shows:
        // for a file that a save wrote, the file's own fingerprint is what
        // a save would write; for any other, what a save would write is
        // never worked out, and any change counts.
        NoteSaved(loaded.SavesAsRead ? std::optional(loaded.Version.Fingerprint) : std::nullopt);
        loadedFromFile_ = true;
        FindUnfinishedSave();
    } else {
        SetHeaderCaptions(table_);
        NoteSaved(SaveTextDigest(table_));
    }
}

void HoldingsDocument::NoteSaved(std::optional<TextFingerprintValue> digest) {
    savedTextDigest_ = digest;
    savedContent_ = table_.ContentName();
}

bool HoldingsDocument::TableChangedSinceSaved() const {
    if (table_.ContentName() == savedContent_)
        return false;
    return !savedTextDigest_ || SaveTextDigest(table_) != *savedTextDigest_;
}

bool HoldingsDocument::HasUnsavedChanges() const {
    // Another program that replaced or removed the file after a save leaves
    // the table as the only copy of it. A table that was only loaded belongs
    // to whatever the other program made of the file.
    return TableChangedSinceSaved() ||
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

std::string HoldingsDocument::BackupFolderPath() const {
    return DirectoryPart(path_) + "backup";
}

void HoldingsDocument::FindUnfinishedSave() {
    unfinishedVersion_.reset();
    const std::string note =
        BackupFolder(BackupFolderPath(), "Dorvanta", ".csv").UnfinishedMarkPath();
    const std::optional<UnfinishedSave> found = ReadUnfinishedSave(note);
    if (!found || !fileVersion_)
        return;
    struct stat info {};
    const std::string version = BackupFolderPath() + "/" + found->Version;
    if (found->LeftTorn(fileVersion_->Fingerprint) && ::stat(version.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode))
        unfinishedVersion_ = version;
    else if (!found->LeftTorn(fileVersion_->Fingerprint))
        // Killed right before the write began or right after it ended.
        RemoveUnfinishedSave(note);
}

void HoldingsDocument::LoadUnfinishedSaveVersion() {
    if (unfinishedVersion_)
        LoadGridFromCsv(table_, *unfinishedVersion_);
}

void HoldingsDocument::Save(bool overwriteChanges) {
    BackupFolder backups(BackupFolderPath(), "Dorvanta", ".csv");
    // A file that could not be loaded has had its own question.
    const bool onlyTheKnownFile = !overwriteChanges && !fileNotLoaded_;
    try {
        const FileVersion saved = SaveGridToCsv(table_, path_, &backups, KnownFingerprint(),
                                                onlyTheKnownFile ? &fileVersion_ : nullptr);
        NoteSaved(saved.Fingerprint);
        fileVersion_ = saved;
    } catch (const EWriteLeftFile &failed) {
        // The file holds what this save left, and a save tried again is to
        // replace it without asking about another program.
        fileVersion_ = failed.Left();
        throw;
    }
    fileNotLoaded_ = false;
    savedThisRun_ = true;
    unfinishedVersion_.reset();
}
