/*
 * Tests how a save keeps the previous file as a dated version in a backup folder. Save writes
 * through WriteFileBytes with the fixture's BackupFolder, and the tests then look at Versions and
 * at the bytes kept. The time comes from clockTime by way of TestClock, so version names are exact
 * and a test moves time by setting that variable before it saves.
 */
#include "files/BackupFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "files/FileReplacement.h"
#include "files/HoldingsFile.h"

namespace {

// A failed stat marks the test as failed but does not end it; the zeroed struct then gives inode
// 0.
ino_t InodeOf(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// 2026-12-15 20:44:00 local time, then one second later at every call the
// test asks for.
std::time_t clockTime = 0;
std::time_t TestClock() { return clockTime; }
// The month counts from 0, so 11 is December. The -1 leaves it to mktime to find out whether
// daylight saving applies, so the local time comes out as given in whatever zone the test runs.
std::time_t At(int hour, int minute, int second) {
    struct tm local {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class BackupFolderTest : public testing::Test {
  protected:
    BackupFolderTest() { backups.SetClock(TestClock); clockTime = At(20, 44, 0); }

    void Save(const std::string &bytes) { WriteFileBytes(path, [&](const TextSink &sink) { sink(bytes); }, &backups); }
    std::string Kept(const std::string &name) const { return ReadBytes(dir.File("backup/" + name)); }

    // Has to be declared before path and backups, whose initialisers call it; members are built in
    // the order of declaration.
    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    BackupFolder backups{dir.File("backup"), "Dorvanta", ".csv"};
};

TEST_F(BackupFolderTest, ASaveKeepsTheOldFileItselfUnderTheTimeOfTheSave) {
    WriteBytes(path, "old\n");
    // Read before the save, because afterwards the path names a different file. The same number
    // under the backup name proves that the old file itself was kept.
    const ino_t old = InodeOf(path);
    Save("new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    ASSERT_EQ(backups.Versions(), std::vector<std::string>{"Dorvanta-20261215-204400.csv"});
    EXPECT_EQ(Kept("Dorvanta-20261215-204400.csv"), "old\n");
    EXPECT_EQ(InodeOf(dir.File("backup/Dorvanta-20261215-204400.csv")), old) << "copied, not linked";
}

TEST_F(BackupFolderTest, NoFileNoBackup) {
    Save("new\n");
    EXPECT_TRUE(backups.Versions().empty());
}

// The clock stands still, so all eleven saves want the same name: the first gets it plain, the
// later ones get -2 to -11. Each save keeps what the one before wrote, so version 11 holds 10.
// Sorted as text, -10 and -11 would come before -2.
TEST_F(BackupFolderTest, SavesInOneSecondAreNumberedAndOrderedAsNumbers) {
    WriteBytes(path, "0\n");
    for (int i = 1; i <= 11; ++i)
        Save(std::to_string(i) + "\n");
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), 11u);
    EXPECT_EQ(versions[0], "Dorvanta-20261215-204400.csv");
    EXPECT_EQ(versions[1], "Dorvanta-20261215-204400-2.csv");
    EXPECT_EQ(versions[10], "Dorvanta-20261215-204400-11.csv");
    EXPECT_EQ(Kept(versions[10]), "10\n");
}

TEST_F(BackupFolderTest, OnlyTheNewestTwentyAreKeptAndOtherFilesAreLeftAlone) {
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    WriteBytes(dir.File("backup/mine.csv"), "the user's own\n");
    WriteBytes(dir.File("backup/Dorvanta-1.csv"), "not a version\n");
    WriteBytes(path, "0\n");
    for (int i = 1; i <= 25; ++i) {
        // Moves on six seconds per save, so each version has its own time: save 9 is at 20:44:54
        // and save 10 at 20:45:00.
        clockTime = At(20, 44 + i / 10, i % 10 * 6);
        Save(std::to_string(i) + "\n");
    }
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), BackupFolder::KeptVersions);
    // The 25 saves kept the contents 0 to 24 in turn; dropping the oldest five leaves 5 to 24.
    EXPECT_EQ(Kept(versions.front()), "5\n");
    EXPECT_EQ(Kept(versions.back()), "24\n");
    EXPECT_EQ(ReadBytes(dir.File("backup/mine.csv")), "the user's own\n");
    EXPECT_EQ(ReadBytes(dir.File("backup/Dorvanta-1.csv")), "not a version\n");
}

// A file with a second hard link is overwritten in place: the copy must hold
// the old bytes, not share the file that is about to change.
TEST_F(BackupFolderTest, AFileWrittenInPlaceIsCopied) {
    WriteBytes(path, "old\n");
    ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0);
    Save("new\n");
    // The other link shows the new bytes, which proves that the save wrote in place and that a
    // copy was needed.
    EXPECT_EQ(ReadBytes(dir.File("link.csv")), "new\n");
    ASSERT_EQ(backups.Versions().size(), 1u);
    EXPECT_EQ(Kept(backups.Versions()[0]), "old\n");
}

// A save cut short between keeping the old file and renaming the new one
// over it leaves the file with a second link, in the backup folder: that is
// no link of the user's, so the next save still renames.
TEST_F(BackupFolderTest, ALinkInTheBackupFolderDoesNotForceAWriteInPlace) {
    WriteBytes(path, "old\n");
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    ASSERT_EQ(::link(path.c_str(), dir.File("backup/Dorvanta-20261215-100000.csv").c_str()), 0);
    Save("new\n");
    // A write in place would have changed this version too, since it is the same file as the one
    // being saved.
    EXPECT_EQ(Kept("Dorvanta-20261215-100000.csv"), "old\n");
    EXPECT_EQ(backups.Versions().size(), 1u) << "the old file was kept twice";
}

TEST_F(BackupFolderTest, ABackupThatCannotBeMadeDoesNotFailTheSave) {
    WriteBytes(path, "old\n");
    // A plain file of that name keeps the folder from being created.
    WriteBytes(dir.File("backup"), "a file where the folder would be\n");
    Save("new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
}

TEST_F(BackupFolderTest, SavingTheSameTextAgainKeepsNoCopy) {
    HoldingsTable grid;
    grid.SetCell(1, 1, "1234");
    const FileVersion first = SaveGridToCsv(grid, path, &backups);
    EXPECT_TRUE(backups.Versions().empty());
    // The fingerprint of the first save tells this one that the text is unchanged. It still
    // describes the file at the third save, where the text differs and the old file is kept.
    SaveGridToCsv(grid, path, &backups, first.Fingerprint);
    EXPECT_TRUE(backups.Versions().empty());
    grid.SetCell(1, 1, "5678");
    SaveGridToCsv(grid, path, &backups, first.Fingerprint);
    ASSERT_EQ(backups.Versions().size(), 1u);
    EXPECT_NE(Kept(backups.Versions()[0]).find("1234"), std::string::npos);
}

} // namespace
