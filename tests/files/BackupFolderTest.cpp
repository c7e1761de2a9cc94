#include "files/BackupFolder.h"

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScratchFileSystem.h"
#include "TempDir.h"
#include "files/FileErrors.h"
#include "files/FileReplacement.h"
#include "files/HoldingsFile.h"
#include "files/TextFingerprint.h"

namespace {

// A failed stat marks the test as failed but does not end it; the zeroed struct then gives inode
// 0.
ino_t InodeOf(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// The names that a plain ls shows, in its order in the C locale.
std::vector<std::string> ListedByLs(const std::string &folder) {
    std::vector<std::string> names = FileNamesIn(folder);
    std::erase_if(names, [](const std::string &name) { return name[0] == '.'; });
    return names;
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

    // Has to be declared before path and backups, whose initialisers call it; members are built in
    // the order of declaration.
    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    BackupFolder backups{dir.File("backup"), "Dorvanta", ".csv"};
};

TEST_F(BackupFolderTest, ASaveKeepsTheOldFileItselfUnderTheTimeOfTheSave) {
    WriteBytes(path, "old\n");
    const ino_t old = InodeOf(path);
    Save("new\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    ASSERT_EQ(backups.Versions(), std::vector<std::string>{"Dorvanta-20261215-204400-000001.csv"});
    EXPECT_EQ(Kept("Dorvanta-20261215-204400-000001.csv"), "old\n");
    EXPECT_EQ(InodeOf(dir.File("backup/Dorvanta-20261215-204400-000001.csv")), old)
        << "copied, not linked";
}

TEST_F(BackupFolderTest, NoFileNoBackup) {
    Save("new\n");
    EXPECT_TRUE(backups.Versions().empty());
}

// More saves in one second than the history keeps: the names list in the
// order of the saves as ls sorts them (byte order, the C locale), and no name
// that a pruned version had is given to a later one.
TEST_F(BackupFolderTest, SavesInOneSecondListInTheirOrderAndNoNameIsGivenTwice) {
    WriteBytes(path, "0\n");
    std::set<std::string> given;
    for (int i = 1; i <= 30; ++i) {
        Save(std::to_string(i) + "\n");
        const std::string newest = backups.Versions().back();
        EXPECT_TRUE(given.insert(newest).second) << newest << " given again at save " << i;
        EXPECT_EQ(Kept(newest), std::to_string(i - 1) + "\n");
    }
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), HistoryReach::Saves + 1);
    EXPECT_EQ(versions[0], "Dorvanta-20261215-204400-000001.csv");
    EXPECT_EQ(versions[1], "Dorvanta-20261215-204400-000011.csv");
    EXPECT_EQ(versions.back(), "Dorvanta-20261215-204400-000030.csv");
    EXPECT_EQ(ListedByLs(dir.File("backup")), versions);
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

namespace {

// A list edited by hand, or damaged: each case changes the list that 22
// saves in one second left, as a user or a failing disk might.
struct ListEdit {
    const char *Name;
    // Given the list's lines and the folder; returns the new text.
    std::function<std::string(const std::vector<std::string> &lines, const std::string &folder)>
        Edit;
};

void PrintTo(const ListEdit &c, std::ostream *out) {
    *out << c.Name;
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

bool IsVersionLine(const std::string &line) {
    return line.find(" Dorvanta-") != std::string::npos;
}

// Every version line with its first field, the sequence, replaced.
std::function<std::string(const std::vector<std::string> &, const std::string &)>
Renumbered(std::function<std::string(std::size_t line)> sequence) {
    return [sequence](const std::vector<std::string> &lines, const std::string &) {
        std::vector<std::string> edited = lines;
        for (std::size_t i = 0; i < edited.size(); ++i)
            if (IsVersionLine(edited[i]))
                edited[i] = sequence(i) + edited[i].substr(edited[i].find(' '));
        return Joined(edited);
    };
}

std::string FingerprintText(const std::string &bytes) {
    TextFingerprint fingerprint;
    fingerprint.Update(bytes);
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, fingerprint.Value()[0],
                  fingerprint.Value()[1]);
    return text;
}

class HandEditedVersionList : public BackupFolderTest,
                              public testing::WithParamInterface<ListEdit> {
  protected:
    // The text of each version the history holds after so many saves in one
    // second, oldest first: the day's first and the newest twenty.
    static std::vector<std::string> RuleKeeps(int saves) {
        std::vector<std::string> kept;
        for (int i = 0; i < saves; ++i)
            if (i == 0 || i >= saves - static_cast<int>(HistoryReach::Saves))
                kept.push_back(std::to_string(i) + "\n");
        return kept;
    }

    void ExpectTheRuleAfter(int saves) {
        const std::vector<std::string> versions = backups.Versions();
        std::vector<std::string> texts;
        for (const std::string &name : versions)
            texts.push_back(Kept(name));
        EXPECT_EQ(texts, RuleKeeps(saves)) << "after save " << saves;
        std::vector<std::string> listed = ListedByLs(dir.File("backup"));
        std::erase(listed, "notes.txt");
        EXPECT_EQ(listed, versions) << "a version left unlisted, or not in the order of the saves";
    }
};

TEST_P(HandEditedVersionList, NeitherLosesAVersionNorRemovesAnotherFile) {
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    const std::string notes = dir.File("backup/notes.txt");
    WriteBytes(notes, "the user's own notes\n");
    WriteBytes(path, "0\n");
    int saves = 0;
    while (saves < 22)
        Save(std::to_string(++saves) + "\n");
    ExpectTheRuleAfter(saves);

    const std::string list = dir.File("backup/.Dorvanta.csv.versions");
    const std::string edited = GetParam().Edit(Lines(ReadBytes(list)), dir.File("backup"));
    if (!edited.empty() || !std::filesystem::is_directory(list))
        WriteBytes(list, edited);
    while (saves < 47) {
        Save(std::to_string(++saves) + "\n");
        ExpectTheRuleAfter(saves);
    }
    EXPECT_EQ(ReadBytes(notes), "the user's own notes\n");
    if (std::filesystem::exists(dir.File("backup/.Dorvanta.csv.versions.damaged"))) {
        EXPECT_EQ(ReadBytes(dir.File("backup/.Dorvanta.csv.versions.damaged/inside")), "kept\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, HandEditedVersionList,
                         testing::Values(
                             ListEdit{
                                 "EveryVersionLineTwice",
                                 [](const std::vector<std::string> &lines, const std::string &) {
                                     std::vector<std::string> edited;
                                     for (const std::string &line : lines) {
                                         edited.push_back(line);
                                         if (IsVersionLine(line))
                                             edited.push_back(line);
                                     }
                                     return Joined(edited);
                                 }},
                             ListEdit{"EverySequenceTheSame",
                                      Renumbered([](std::size_t) { return "7"; })},
                             ListEdit{"SequencesOfSixtyFourBits", Renumbered([](std::size_t) {
                                          return "18446744073709551615";
                                      })},
                             ListEdit{"SequencesMinusOne",
                                      Renumbered([](std::size_t) { return "-1"; })},
                             ListEdit{"SequencesBackwards", Renumbered([](std::size_t line) {
                                          return std::to_string(100 - line);
                                      })},
                             ListEdit{"NextSetBack",
                                      [](std::vector<std::string> lines, const std::string &) {
                                          lines[1] = "next 2";
                                          return Joined(lines);
                                      }},
                             // The user's notes, listed with their very device, inode, size and
                             // fingerprint, as the newest version.
                             ListEdit{
                                 "AnotherFileListed",
                                 [](std::vector<std::string> lines, const std::string &folder) {
                                     struct stat info {};
                                     const std::string notes = folder + "/notes.txt";
                                     EXPECT_EQ(::stat(notes.c_str(), &info), 0);
                                     lines.insert(lines.end() - 1,
                                                  "99 20261215 " + std::to_string(info.st_dev) +
                                                      " " + std::to_string(info.st_ino) + " " +
                                                      std::to_string(info.st_size) + " " +
                                                      FingerprintText(ReadBytes(notes)) +
                                                      " notes.txt");
                                     return Joined(lines);
                                 }},
                             ListEdit{
                                 "CutInALine",
                                 [](const std::vector<std::string> &lines, const std::string &) {
                                     const std::string text = Joined(lines);
                                     return text.substr(0, text.size() / 2);
                                 }},
                             ListEdit{
                                 "CutAtALineBreak",
                                 [](const std::vector<std::string> &lines, const std::string &) {
                                     return Joined({lines.begin(), lines.end() - 6});
                                 }},
                             ListEdit{"Emptied",
                                      [](const std::vector<std::string> &, const std::string &) {
                                          return std::string();
                                      }},
                             ListEdit{"Garbage",
                                      [](const std::vector<std::string> &, const std::string &) {
                                          return std::string("\x7f"
                                                             "ELF\x02\x01\x01 garbage\n\xff\xfe\n",
                                                             20);
                                      }},
                             ListEdit{
                                 "ADirectoryInItsPlace",
                                 [](const std::vector<std::string> &, const std::string &folder) {
                                     const std::string list = folder + "/.Dorvanta.csv.versions";
                                     std::filesystem::remove(list);
                                     std::filesystem::create_directory(list);
                                     // Moved aside with what it holds, not removed.
                                     WriteBytes(list + "/inside", "kept\n");
                                     return std::string();
                                 }}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace

namespace {

// A folder as an earlier release left it: versions named by their time
// alone, and a list of version lines without a first or last line.
TEST_F(BackupFolderTest, VersionsOfAnEarlierReleaseGoOnInTheHistory) {
    ASSERT_EQ(::mkdir(dir.File("backup").c_str(), 0777), 0);
    std::string list;
    int sequence = 0;
    for (const char *name : {"Dorvanta-20261214-100000.csv", "Dorvanta-20261214-110000.csv",
                             "Dorvanta-20261214-110000-2.csv"}) {
        const std::string text = "earlier " + std::to_string(++sequence) + "\n";
        WriteBytes(dir.File("backup/") + name, text);
        struct stat info {};
        ASSERT_EQ(::stat(dir.File("backup/").append(name).c_str(), &info), 0);
        // The first releases with a list left the fingerprint out at times.
        list += std::to_string(sequence) + " 20261214 " + std::to_string(info.st_dev) + " " +
                std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
                (sequence == 2 ? "-" : FingerprintText(text)) + " " + name + "\n";
    }
    WriteBytes(dir.File("backup/.Dorvanta.csv.versions"), list);
    // Named as a version, but on no list: the user's own.
    WriteBytes(dir.File("backup/Dorvanta-20200101-000000.csv"), "the user's own\n");

    WriteBytes(path, "0\n");
    for (int i = 1; i <= 25; ++i)
        Save(std::to_string(i) + "\n");
    const std::vector<std::string> versions = backups.Versions();
    std::vector<std::string> texts;
    for (const std::string &name : versions)
        texts.push_back(Kept(name));
    // The earlier day keeps its first and last; this one its first and the
    // newest twenty.
    std::vector<std::string> expected = {"earlier 1\n", "earlier 3\n", "0\n"};
    for (int i = 5; i <= 24; ++i)
        expected.push_back(std::to_string(i) + "\n");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(versions[2], "Dorvanta-20261215-204400-000004.csv") << "numbered on from the list";
    std::vector<std::string> listed = ListedByLs(dir.File("backup"));
    std::erase(listed, "Dorvanta-20200101-000000.csv");
    EXPECT_EQ(listed, versions);
    EXPECT_EQ(Kept("Dorvanta-20200101-000000.csv"), "the user's own\n");
}

} // namespace
