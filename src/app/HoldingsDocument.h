#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/FileVersion.h"
#include "table/HoldingsTable.h"

// The holdings table and the file it is loaded from and saved to. What the
// table last saved as, which version of the file it holds and whether it
// holds the file at all change together, and only here: by a load or by a
// save that has succeeded.
class HoldingsDocument {
  public:
    HoldingsTable &Table() { return table_; }
    const HoldingsTable &Table() const { return table_; }
    const std::string &Path() const { return path_; }

    // Makes path the holdings file and loads it into the table, or writes the
    // captions when there is no such file or only a directory of that name.
    // An exception leaves the table as far as it got, and the file counts as
    // not loaded when it holds anything.
    void Open(std::string path);
    // Whether the last Open loaded the table from the file: only then has
    // the table texts that its columns are to be fitted to.
    bool LoadedFromFile() const { return loadedFromFile_; }

    // Whether a save now would write something other than what the file was
    // last loaded or saved as, or the file no longer holds what the table
    // last saved. With nothing changed since, this takes no pass over the
    // table. An edit undone by hand is no change, except in a table loaded
    // from a file not laid out as a save writes it: start-up does not work
    // out what a save would write, and there asking once too often loses
    // nothing.
    bool HasUnsavedChanges() const;

    // Whether a save must be confirmed first: it would replace a holdings
    // file with content that the table could not load.
    bool SaveNeedsConfirmation() const;

    // Whether a save must be confirmed first: another program has changed or
    // created the holdings file since the table last loaded or saved it.
    bool ChangedElsewhere() const;

    // Saves the table to the holdings file, keeping the file it replaces in
    // the folder backup/ beside it. Once the save has succeeded the table
    // counts as saved, and the file as one that the table holds. Raises what
    // SaveGridToCsv raises, and then changes nothing of the file state, but
    // that a file its own failed write left changed is no other program's.
    // Unless told to overwrite them, a change by another program that the
    // save itself finds raises EChangedElsewhere, and nothing is written.
    void Save(bool overwriteChanges = false);

    // The version in backup/ that holds the complete table which the last
    // save, writing the file in place, did not finish replacing: the file
    // as opened is what it left part-way. Nothing when the file is whole.
    const std::optional<std::string> &UnfinishedSaveVersion() const { return unfinishedVersion_; }
    // Loads that version into the table; the file stays as it is until the
    // next save, and the table counts as unsaved. The caller fits the columns.
    void LoadUnfinishedSaveVersion();

  private:
    std::optional<TextFingerprintValue> KnownFingerprint() const;
    std::string BackupFolderPath() const;
    void FindUnfinishedSave();
    void NoteSaved(std::optional<TextFingerprintValue> digest);
    bool TableChangedSinceSaved() const;

    HoldingsTable table_;
    std::string path_;
    // What a save wrote last, or what the table saved as when it was
    // opened, where that is known: a close asks about changes only when a
    // save now would write something else.
    std::optional<TextFingerprintValue> savedTextDigest_;
    // The table's content as it was then, so that a close right after a
    // load or a save answers at once.
    std::uint64_t savedContent_ = 0;
    // A file with content exists that the table does not hold, since it
    // could not be loaded: a save would replace it unseen.
    bool fileNotLoaded_ = false;
    // The file as the table last loaded or saved it; nothing while there was
    // no file. A save that finds it otherwise asks first.
    std::optional<FileVersion> fileVersion_;
    // The table has been saved in this run: from then on the file may hold
    // the only copy of it.
    bool savedThisRun_ = false;
    // The last Open loaded the table from the file.
    bool loadedFromFile_ = false;
    // Found at opening; the path of the version.
    std::optional<std::string> unfinishedVersion_;
};
