#include "files/BackupFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScratchFileSystem.h"
#include "TempDir.h"
#include "files/FileErrors.h"
#include "files/FileReplacement.h"
#include "files/HoldingsFile.h"

namespace {

ino_t InodeOf(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// 2026-12-15 20:44:00 local time, then one second later at every call the
// test asks for.
std::time_t clockTime = 0;
std::time_t TestClock() {
    return clockTime;
}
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
    BackupFolderTest() {
        backups.SetClock(TestClock);
        clockTime = At(20, 44, 0);
    }

    void Save(const std::string &bytes) {
        WriteFileBytes(
            path, [&](const TextSink &sink) { sink(bytes); }, &backups);
    }
    std::string Kept(const std::string &name) const {
        return ReadBytes(dir.File("backup/" + name));
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    BackupFolder backups{dir.File("backup"), "Dorvanta", ".csv"};
};

TEST_F(BackupFolderTest, ASaveKeepsTheOldFileItselfUnderTheTimeOfTheSave) {
    WriteBytes(path, "old\n");
    const ino_t old = InodeOf(path);
    Save("new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    ASSERT_EQ(backups.Versions(), std::vector<std::string>{"Dorvanta-20261215-204400.csv"});
    EXPECT_EQ(Kept("Dorvanta-20261215-204400.csv"), "old\n");
    EXPECT_EQ(InodeOf(dir.File("backup/Dorvanta-20261215-204400.csv")), old)
        << "copied, not linked";
}

TEST_F(BackupFolderTest, NoFileNoBackup) {
    Save("new\n");
    EXPECT_TRUE(backups.Versions().empty());
}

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

TEST_F(BackupFolderTest, TheNewestTwentyAndTheDaysFirstAreKeptAndOtherFilesAreLeftAlone) {
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    WriteBytes(dir.File("backup/mine.csv"), "the user's own\n");
    WriteBytes(dir.File("backup/Dorvanta-1.csv"), "not a version\n");
    WriteBytes(path, "0\n");
    for (int i = 1; i <= 25; ++i) {
        clockTime = At(20, 44 + i / 10, i % 10 * 6);
        Save(std::to_string(i) + "\n");
    }
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), HistoryReach::Saves + 1);
    EXPECT_EQ(Kept(versions[0]), "0\n");
    EXPECT_EQ(Kept(versions[1]), "5\n");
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
    EXPECT_EQ(Kept("Dorvanta-20261215-100000.csv"), "old\n");
    EXPECT_EQ(FileNamesIn(dir.File("backup")),
              std::vector<std::string>{"Dorvanta-20261215-100000.csv"})
        << "the old file was kept twice";
}

// The same left-over link, with a link of the user's that makes the save
// write in place: the name in the folder is given a file of its own first.
TEST_F(BackupFolderTest, AWriteInPlaceChangesNoFileInTheFolder) {
    WriteBytes(path, "old\n");
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    const std::string leftOver = dir.File("backup/Dorvanta-20261215-100000.csv");
    ASSERT_EQ(::link(path.c_str(), leftOver.c_str()), 0);
    ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0);
    Save("new\n");
    EXPECT_EQ(ReadBytes(dir.File("link.csv")), "new\n") << "not written in place";
    EXPECT_EQ(ReadBytes(leftOver), "old\n");
}

// Another program put back the text of the newest version: that text is
// kept already, whichever way the save goes.
class SameAsTheNewest : public BackupFolderTest, public testing::WithParamInterface<bool> {};

TEST_P(SameAsTheNewest, IsNotKeptAgain) {
    WriteBytes(path, "0\n");
    if (GetParam()) {
        ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0) << "to write in place";
    }
    Save("1\n");
    WriteBytes(path, "0\n");
    clockTime = At(20, 45, 0);
    Save("2\n");
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(Kept(versions[0]), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, SameAsTheNewest, testing::Bool(),
                         [](const auto &info) { return info.param ? "InPlace" : "ByRename"; });

TEST_F(BackupFolderTest, ABackupThatCannotBeMadeDoesNotFailTheSave) {
    WriteBytes(path, "old\n");
    WriteBytes(dir.File("backup"), "a file where the folder would be\n");
    Save("new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
}

TEST_F(BackupFolderTest, SavingTheSameTextAgainKeepsNoCopy) {
    HoldingsTable grid;
    grid.SetCell(1, 1, "1234");
    const FileVersion first = SaveGridToCsv(grid, path, &backups);
    EXPECT_TRUE(backups.Versions().empty());
    SaveGridToCsv(grid, path, &backups, first.Fingerprint);
    EXPECT_TRUE(backups.Versions().empty());
    grid.SetCell(1, 1, "5678");
    SaveGridToCsv(grid, path, &backups, first.Fingerprint);
    ASSERT_EQ(backups.Versions().size(), 1u);
    EXPECT_NE(Kept(backups.Versions()[0]).find("1234"), std::string::npos);
}

// Files that the program did not put into the folder stay, whatever their
// names say and wherever the folder leads: an old stamp would otherwise be
// pruned first, and a stamp from the future would hold a place for ever.
class HandMadeFiles : public BackupFolderTest, public testing::WithParamInterface<bool> {};

TEST_P(HandMadeFiles, AreNeitherRemovedNorCounted) {
    const bool linkedElsewhere = GetParam();
    const std::string elsewhere = dir.File("elsewhere");
    ASSERT_TRUE(
        std::filesystem::create_directory(linkedElsewhere ? elsewhere : dir.File("backup")));
    if (linkedElsewhere)
        std::filesystem::create_directory_symlink(elsewhere, dir.File("backup"));
    const std::string folder = linkedElsewhere ? elsewhere : dir.File("backup");
    const std::vector<std::string> handMade = {"Dorvanta-20200101-000000.csv",
                                               "Dorvanta-20991231-235959.csv"};
    for (const std::string &name : handMade)
        WriteBytes(folder + "/" + name, "the user's own " + name + "\n");
    WriteBytes(path, "0\n");
    for (int i = 1; i <= 25; ++i) {
        clockTime = At(20, 44, i);
        Save(std::to_string(i) + "\n");
    }
    for (const std::string &name : handMade)
        EXPECT_EQ(ReadBytes(folder + "/" + name), "the user's own " + name + "\n");
    // The newest twenty and the day's first, none of them a hand-made file.
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), HistoryReach::Saves + 1);
    EXPECT_EQ(Kept(versions[0]), "0\n");
    EXPECT_EQ(Kept(versions[1]), "5\n");
    EXPECT_EQ(Kept(versions.back()), "24\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, HandMadeFiles, testing::Bool(),
                         [](const auto &info) { return info.param ? "LinkedElsewhere" : "Real"; });

// The clock or the time zone set back before every save: each version is
// named earlier than the one before, and still none is lost to the save
// that made it.
struct SetBackCase {
    const char *Name;
    std::function<void(int save)> SetBack;
};

void PrintTo(const SetBackCase &c, std::ostream *out) {
    *out << c.Name;
}

class ClockSetBack : public BackupFolderTest, public testing::WithParamInterface<SetBackCase> {
  protected:
    ~ClockSetBack() override {
        if (zone_)
            ::setenv("TZ", zone_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::optional<std::string> zone_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_P(ClockSetBack, KeepsTheVersionsOfTheNewestSaves) {
    WriteBytes(path, "0\n");
    for (int i = 1; i <= 25; ++i) {
        GetParam().SetBack(i);
        Save(std::to_string(i) + "\n");
    }
    // Beside the newest twenty, only the first of a day may stay.
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_GE(versions.size(), HistoryReach::Saves);
    const std::size_t older = versions.size() - HistoryReach::Saves;
    for (std::size_t i = 0; i < older; ++i)
        EXPECT_LT(std::stoi(Kept(versions[i])), 5);
    EXPECT_EQ(Kept(versions[older]), "5\n");
    EXPECT_EQ(Kept(versions.back()), "24\n") << "the newest save lost its version";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClockSetBack,
    testing::Values(SetBackCase{"Clock", [](int save) { clockTime = At(20, 44, 0) - save * 60; }},
                    SetBackCase{"TimeZone",
                                [](int save) {
                                    // From 14 hours ahead of UTC, one hour
                                    // further west at every save.
                                    const std::string zone = "X" + std::to_string(save - 15);
                                    ::setenv("TZ", zone.c_str(), 1);
                                    ::tzset();
                                }}),
    [](const auto &info) { return std::string(info.param.Name); });

// Every failed save writes in place (a second hard link) and fails on a file
// size limit: the history it leaves is the one it found.
TEST_F(BackupFolderTest, FailedSavesLeaveTheFolderAsItWas) {
    WriteBytes(path, "0\n");
    ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0);
    for (int i = 1; i <= 20; ++i) {
        clockTime = At(20, 44, i);
        Save(std::to_string(i) + "\n");
    }
    std::map<std::string, std::string> before;
    for (const std::string &name : backups.Versions())
        before[name] = Kept(name);

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {4096, limit.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 21; ++i) {
        clockTime = At(20, 45, i);
        EXPECT_THROW(Save(std::string(8192, 'x')), EWriteError);
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(ReadBytes(path), "20\n");
    std::map<std::string, std::string> after;
    for (const std::string &name : backups.Versions())
        after[name] = Kept(name);
    EXPECT_EQ(after, before);
}

// In a folder where files may be made but not removed or renamed over
// (chattr +a), a save cut short by a rename error leaves a version linked to
// the live file, and the later saves go in place: the versions must not be
// written through that link.
TEST(AppendOnlyFolderTest, NoSaveChangesAVersion) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "chattr +a needs root";
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Ext2, 8 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string program = fs->File("program");
    ASSERT_TRUE(std::filesystem::create_directory(program));
    ASSERT_TRUE(std::filesystem::create_directory(program + "/backup"));
    const std::string path = program + "/Dorvanta.csv";
    WriteBytes(path, "the original\n");
    ASSERT_EQ(std::system(("chattr +a " + program).c_str()), 0);
    BackupFolder backups(program + "/backup", "Dorvanta", ".csv");

    std::map<std::string, std::string> seen;
    for (int i = 1; i <= 3; ++i) {
        try {
            WriteFileBytes(
                path, [&](const TextSink &sink) { sink("save " + std::to_string(i) + "\n"); },
                &backups);
        } catch (const std::exception &) {
        }
        for (const auto &entry : std::filesystem::directory_iterator(program + "/backup")) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.')
                continue;
            const std::string bytes = ReadBytes(entry.path().string());
            if (seen.count(name)) {
                EXPECT_EQ(bytes, seen[name]) << name << " changed at save " << i;
            }
            seen.emplace(name, bytes);
        }
    }
    std::system(("chattr -a " + program).c_str());
    bool originalKept = false;
    for (const auto &[name, bytes] : seen)
        originalKept = originalKept || bytes == "the original\n";
    EXPECT_TRUE(originalKept) << "the original text is nowhere in backup/";
    EXPECT_EQ(ReadBytes(path), "save 3\n");
}

} // namespace
