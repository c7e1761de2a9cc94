#include "app/HoldingsDocument.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "HeldLock.h"
#include "TempDir.h"
#include "app/StartUp.h"
#include "calc/DividendCalculation.h"
#include "files/FileErrors.h"
#include "import/BrokerImport.h"
#include "table/RowDeletion.h"
#include "table/RowInsertion.h"
#include "table/SortRows.h"

namespace {

const std::string Holdings = ",銘柄No,銘柄\n1,1234,見本\n";
// The same table as a save writes it.
const std::string SavedHoldings = ",銘柄No,銘柄,,,,,,\n1,1234,\"見本 商事\",,,,,,\n";

class HoldingsDocumentTest : public testing::Test {
  protected:
    std::string IniPath() const { return dir_.Directory() + "Haruvest.ini"; }
    std::string CsvPath() const { return dir_.Directory() + "Dorvanta.csv"; }
    // Start-up as the window runs it: an error is shown and the program
    // goes on with the settings and the document as far as they got.
    void Start() {
        try {
            StartUp(settings_, document_, dir_.Directory());
        } catch (const std::exception &) {
        }
    }

    TempDir dir_;
    ProgramSettings settings_;
    HoldingsDocument document_;
    HoldingsTable &grid_ = document_.Table();
};

struct StartCase {
    std::string Name;
    // Given the program's directory, ending in '/'.
    std::function<void(const std::string &)> Prepare;
    // Held on the file of that name while the program starts.
    std::string Locked;
    bool NeedsConfirmation;
};

void PrintTo(const StartCase &c, std::ostream *out) {
    *out << c.Name;
}

class SaveConfirmationAfterStart : public HoldingsDocumentTest,
                                   public testing::WithParamInterface<StartCase> {};

TEST_P(SaveConfirmationAfterStart, IsNeededOnlyWhenAFileWithContentWasNotLoaded) {
    GetParam().Prepare(dir_.Directory());
    {
        std::unique_ptr<HeldLock> lock;
        if (!GetParam().Locked.empty())
            lock = std::make_unique<HeldLock>(dir_.File(GetParam().Locked));
        Start();
    }
    EXPECT_EQ(document_.SaveNeedsConfirmation(), GetParam().NeedsConfirmation);
    // Whatever start-up left in the table counts as unchanged.
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SaveConfirmationAfterStart,
    testing::Values(
        StartCase{"NoFile", [](const std::string &) {}, "", false},
        StartCase{"Loaded", [](const std::string &d) { WriteBytes(d + "Dorvanta.csv", Holdings); },
                  "", false},
        StartCase{"LoadedAsSaved",
                  [](const std::string &d) { WriteBytes(d + "Dorvanta.csv", SavedHoldings); }, "",
                  false},
        StartCase{"EmptyFile", [](const std::string &d) { WriteBytes(d + "Dorvanta.csv", ""); }, "",
                  false},
        StartCase{
            "Directory",
            [](const std::string &d) { std::filesystem::create_directory(d + "Dorvanta.csv"); }, "",
            false},
        StartCase{"LockedFile",
                  [](const std::string &d) { WriteBytes(d + "Dorvanta.csv", Holdings); },
                  "Dorvanta.csv", true},
        // Nothing but a byte-order mark: no line to load, and yet content.
        StartCase{"MarkOnly",
                  [](const std::string &d) { WriteBytes(d + "Dorvanta.csv", "\xEF\xBB\xBF"); }, "",
                  true},
        // Unreadable settings do not keep the holdings file from loading.
        StartCase{"SettingsLocked",
                  [](const std::string &d) {
                      WriteBytes(d + "Haruvest.ini", "[SBI]\n");
                      WriteBytes(d + "Dorvanta.csv", Holdings);
                  },
                  "Haruvest.ini", false}),
    ByCaseName);

TEST_F(HoldingsDocumentTest, AChangeCountsUntilItIsSavedOrUndone) {
    WriteBytes(CsvPath(), Holdings);
    Start();
    grid_.SetCell(2, 1, "変更");
    EXPECT_TRUE(document_.HasUnsavedChanges());
    // The file is not as a save writes it, and start-up does not work out
    // what a save would write: a change undone by hand still counts.
    grid_.SetCell(2, 1, "見本");
    EXPECT_TRUE(document_.HasUnsavedChanges());

    grid_.SetRowCount(3);
    EXPECT_TRUE(document_.HasUnsavedChanges());
    document_.Save();
    EXPECT_FALSE(document_.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(CsvPath()), ",銘柄No,銘柄,,,,,,\n1,1234,見本,,,,,,\n,,,,,,,,\n");
}

TEST_F(HoldingsDocumentTest, AChangeCountsInAFileThatASaveWrote) {
    WriteBytes(CsvPath(), SavedHoldings);
    Start();
    EXPECT_FALSE(document_.HasUnsavedChanges());
    grid_.SetCell(2, 1, "見本商事");
    EXPECT_TRUE(document_.HasUnsavedChanges());
    grid_.SetCell(2, 1, "見本 商事");
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

TEST_F(HoldingsDocumentTest, ASuccessfulSaveMakesTheFileTheTables) {
    WriteBytes(CsvPath(), Holdings);
    {
        HeldLock lock(CsvPath());
        Start();
    }
    grid_.SetCell(1, 1, "typed");
    document_.Save();
    EXPECT_FALSE(document_.SaveNeedsConfirmation());
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

TEST_F(HoldingsDocumentTest, AFailedSaveChangesNothing) {
    WriteBytes(CsvPath(), Holdings);
    HeldLock lock(CsvPath());
    Start();
    grid_.SetCell(1, 1, "typed");
    EXPECT_THROW(document_.Save(), EFCreateError);
    EXPECT_TRUE(document_.SaveNeedsConfirmation());
    EXPECT_TRUE(document_.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(CsvPath()), Holdings);
}

// A save that fails changes none of what the questions and the close go by:
// the file is still the loaded one, and the table was not saved in this run.
TEST_F(HoldingsDocumentTest, AFailedSaveLeavesTheFileAsTheTablesLoadedOne) {
    WriteBytes(CsvPath(), SavedHoldings);
    Start();
    grid_.SetCell(2, 1, "変更");
    {
        HeldLock lock(CsvPath());
        EXPECT_THROW(document_.Save(), EFCreateError);
    }
    EXPECT_FALSE(document_.SaveNeedsConfirmation());
    EXPECT_FALSE(document_.ChangedElsewhere());
    grid_.SetCell(2, 1, "見本 商事");
    EXPECT_FALSE(document_.HasUnsavedChanges());
    // Only a table saved in this run is the last copy of a file removed.
    std::filesystem::remove(CsvPath());
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

// A file laid out otherwise than a save writes it: CR LF line ends and
// quotes that nothing needs, calculated columns empty as after an import.
const std::string HandWrittenHoldings = "\"\",\"銘柄No\",\"銘柄\",\"保有株数\",\"取得単価\","
                                        "\"予想1株配当\"\r\n\"1\",\"1234\",\"見本\",\"100\","
                                        "\"1,500\",\"25\"\r\n\"2\",\"5678\",\"商事\",\"200\","
                                        "\"900\",\"10\"\r\n";

struct EditCase {
    std::string Name;
    std::function<void(HoldingsTable &, const std::string &directory)> Edit;
};

void PrintTo(const EditCase &c, std::ostream *out) {
    *out << c.Name;
}

class EditAfterStart : public HoldingsDocumentTest, public testing::WithParamInterface<EditCase> {};

// Start-up works out nothing about such a file, and the close still asks
// after every kind of change, an edit undone by hand included.
TEST_P(EditAfterStart, CountsAsUnsavedInAFileNotLaidOutAsASave) {
    WriteBytes(CsvPath(), HandWrittenHoldings);
    Start();
    ASSERT_EQ(grid_.Cells(4, 1), "1,500");
    EXPECT_FALSE(document_.HasUnsavedChanges());
    GetParam().Edit(grid_, dir_.Directory());
    EXPECT_TRUE(document_.HasUnsavedChanges());
    document_.Save();
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditAfterStart,
    testing::Values(
        EditCase{"Typed", [](HoldingsTable &t, const std::string &) { t.SetCell(2, 1, "変更"); }},
        EditCase{"TypedAndUndoneByHand",
                 [](HoldingsTable &t, const std::string &) {
                     t.SetCell(2, 1, "変更");
                     t.SetCell(2, 1, "見本");
                 }},
        EditCase{"Emptied", [](HoldingsTable &t, const std::string &) { t.SetCell(1, 1, ""); }},
        EditCase{"RowsAdded",
                 [](HoldingsTable &t, const std::string &) { InsertRowsForSelection(t, 1, 1); }},
        EditCase{"RowsDeleted",
                 [](HoldingsTable &t, const std::string &) { DeleteSelectedRows(t, 1, 1); }},
        EditCase{"Sorted",
                 [](HoldingsTable &t, const std::string &) { SortGridByColumnAndRenumber(t, 4); }},
        EditCase{"Calculated",
                 [](HoldingsTable &t, const std::string &) { CalculateDividends(t); }},
        EditCase{"Imported",
                 [](HoldingsTable &t, const std::string &directory) {
                     WriteBytes(directory + "broker.csv", "header\n1,2,3,4,5\n");
                     ImportBrokerFile(t, directory + "broker.csv", {0, 1, 2, 3, 4});
                 }}),
    [](const testing::TestParamInfo<EditCase> &info) { return info.param.Name; });

// What another program does to the holdings file between start-up (with or
// without a file) and the next save.
struct OtherProgramCase {
    std::string Name;
    bool FileAtStart;
    std::function<void(const std::string &)> Act;
    bool Changed;
};

void PrintTo(const OtherProgramCase &c, std::ostream *out) {
    *out << c.Name;
}

class ChangeByAnotherProgram : public HoldingsDocumentTest,
                               public testing::WithParamInterface<OtherProgramCase> {};

void SetModifiedTime(const std::string &path, std::time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_P(ChangeByAnotherProgram, IsNoticedBeforeTheSaveAndOnlyThen) {
    const OtherProgramCase c = GetParam();
    if (c.FileAtStart)
        WriteBytes(CsvPath(), Holdings);
    Start();
    EXPECT_FALSE(document_.ChangedElsewhere());
    c.Act(CsvPath());
    EXPECT_EQ(document_.ChangedElsewhere(), c.Changed);
    // The save itself finds the change too, whatever the window asked
    // before, and replaces the other program's file only when told to.
    if (c.Changed) {
        const std::string theirs = ReadBytes(CsvPath());
        EXPECT_THROW(document_.Save(), EChangedElsewhere);
        EXPECT_EQ(ReadBytes(CsvPath()), theirs);
    }
    // Once saved, the file is this table's again.
    document_.Save(c.Changed);
    EXPECT_FALSE(document_.ChangedElsewhere());
}

INSTANTIATE_TEST_SUITE_P(
    Acts, ChangeByAnotherProgram,
    testing::Values(
        OtherProgramCase{"NothingDone", true, [](const std::string &) {}, false},
        OtherProgramCase{"EditorReplacesIt", true,
                         [](const std::string &p) {
                             WriteBytes(p + ".new", ",銘柄No,銘柄\n1,9999,別物\n");
                             std::filesystem::rename(p + ".new", p);
                         },
                         true},
        OtherProgramCase{
            "AnotherWindowAppends", true,
            [](const std::string &p) { std::ofstream(p, std::ios::app) << "2,5678,例\n"; }, true},
        // Same length, modification time put back (touch -r, cp -p, sync
        // tools): only the change time tells.
        OtherProgramCase{"RewrittenKeepingSizeAndTime", true,
                         [](const std::string &p) {
                             struct stat before {};
                             ASSERT_EQ(::stat(p.c_str(), &before), 0);
                             std::string bytes = ReadBytes(p);
                             bytes.replace(bytes.find("1234"), 4, "9999");
                             WriteBytes(p, bytes);
                             const struct timespec times[2] = {before.st_atim, before.st_mtim};
                             ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
                         },
                         true},
        OtherProgramCase{"OnlyTouched", true,
                         [](const std::string &p) { SetModifiedTime(p, 1000000000); }, false},
        OtherProgramCase{"CopiedBackUnchanged", true,
                         [](const std::string &p) {
                             const std::string bytes = ReadBytes(p);
                             std::filesystem::remove(p);
                             WriteBytes(p, bytes);
                         },
                         false},
        OtherProgramCase{"Deleted", true, [](const std::string &p) { std::filesystem::remove(p); },
                         false},
        OtherProgramCase{"CreatedWhereThereWasNone", false,
                         [](const std::string &p) { WriteBytes(p, Holdings); }, true},
        OtherProgramCase{"CreatedEmpty", false, [](const std::string &p) { WriteBytes(p, ""); },
                         true}),
    [](const testing::TestParamInfo<OtherProgramCase> &info) { return info.param.Name; });

// What another program does to the holdings file right after the window
// saved it: the table then holds the only copy of what was saved, unless the
// file still holds the same bytes.
struct AfterSaveCase {
    std::string Name;
    std::function<void(const std::string &)> Act;
    bool Unsaved;
};

void PrintTo(const AfterSaveCase &c, std::ostream *out) {
    *out << c.Name;
}

class ChangeRightAfterASave : public HoldingsDocumentTest,
                              public testing::WithParamInterface<AfterSaveCase> {};

TEST_P(ChangeRightAfterASave, CountsAsUnsavedWhenTheFileNoLongerHoldsTheSave) {
    WriteBytes(CsvPath(), Holdings);
    Start();
    grid_.SetCell(2, 1, "変更");
    document_.Save();
    GetParam().Act(CsvPath());
    EXPECT_EQ(document_.HasUnsavedChanges(), GetParam().Unsaved);
}

INSTANTIATE_TEST_SUITE_P(
    Acts, ChangeRightAfterASave,
    testing::Values(
        AfterSaveCase{"NothingDone", [](const std::string &) {}, false},
        AfterSaveCase{"OnlyTouched", [](const std::string &p) { SetModifiedTime(p, 1000000000); },
                      false},
        AfterSaveCase{"RenamedOver",
                      [](const std::string &p) {
                          WriteBytes(p + ".new", ",銘柄No,銘柄\n1,9999,別物\n");
                          std::filesystem::rename(p + ".new", p);
                      },
                      true},
        AfterSaveCase{"Deleted", [](const std::string &p) { std::filesystem::remove(p); }, true}),
    [](const testing::TestParamInfo<AfterSaveCase> &info) { return info.param.Name; });

// A table that was only loaded is the file's as the other program left it:
// closing without edits loses nothing that the user did.
TEST_F(HoldingsDocumentTest, AChangeAfterStartWithoutASaveIsNoUnsavedChange) {
    WriteBytes(CsvPath(), Holdings);
    Start();
    WriteBytes(CsvPath() + ".new", ",銘柄No,銘柄\n1,9999,別物\n");
    std::filesystem::rename(CsvPath() + ".new", CsvPath());
    EXPECT_FALSE(document_.HasUnsavedChanges());
}

TEST_F(HoldingsDocumentTest, EachSaveKeepsTheFileItReplacesInTheBackupFolder) {
    WriteBytes(CsvPath(), Holdings);
    Start();
    grid_.SetCell(2, 1, "変更");
    document_.Save();
    document_.Save();
    std::vector<std::string> kept = FileNamesIn(dir_.File("backup"));
    // The folder's own list of what it keeps is hidden.
    std::erase_if(kept, [](const std::string &name) { return name[0] == '.'; });
    ASSERT_EQ(kept.size(), 1u) << "an unchanged table was kept again";
    EXPECT_EQ(ReadBytes(dir_.File("backup/" + kept[0])), Holdings);
}

} // namespace
