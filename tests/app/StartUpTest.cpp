/*
 * Runs StartUp() on real files in scratch directories and checks which settings and holdings it
 * leaves, and what closing the settings then writes. The tests lay out the files, start, and then
 * look at the table, the column settings or the bytes on disk. Starts with unreadable settings
 * expect an error and a loaded table together. Failing closes are provoked by a lock, by
 * permissions in a forked child and by a read-only mount.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandOutput.h"
#include "HeldLock.h"
#include "ScratchFileSystem.h"
#include "SettingsFileTexts.h"
#include "TempDir.h"
#include "app/StartUp.h"
#include "files/FileErrors.h"
#include "table/GridException.h"
#include "table/HeaderCaptions.h"

namespace {

class StartUpTest : public testing::Test {
  protected:
    std::string IniPath() const { return dir_.Directory() + "Haruvest.ini"; }
    std::string CsvPath() const { return dir_.Directory() + "Dorvanta.csv"; }
    void Start() { StartUp(settings_, document_, dir_.Directory()); }

    bool HasCaptions() const { return grid_.Cells(1, 0) == HeaderCaptions[0]; }
    // Whether the window is to fit the columns to the table loaded.
    bool LoadedForFitting() const { return document_.LoadedFromFile(); }

    TempDir dir_;
    ProgramSettings settings_;
    HoldingsDocument document_;
    // Bound to the table inside document_, so it must stay declared after it.
    const HoldingsTable &grid_ = document_.Table();
};

// With neither file present the table has five rows, the caption row included, and the close
// creates the settings file but no holdings file.
TEST_F(StartUpTest, FirstRunShowsCaptionsAndCloseWritesTheDefaults) {
    Start();
    EXPECT_EQ(settings_.Path(), IniPath());
    EXPECT_EQ(document_.Path(), CsvPath());
    EXPECT_EQ(settings_.Columns().DividendCol, 35);
    EXPECT_TRUE(HasCaptions());
    EXPECT_EQ(grid_.Cells(0, 0), "");
    EXPECT_EQ(grid_.RowCount(), 5);
    EXPECT_FALSE(LoadedForFitting());

    settings_.Close();
    EXPECT_FALSE(settings_.IsOpen());
    EXPECT_EQ(ReadBytes(IniPath()), DefaultSettingsText);
    EXPECT_FALSE(FileExists(CsvPath()));
}

// The row count includes the header line, so two lines give 2. The quotes belong to the file
// format and are gone from the cell.
TEST_F(StartUpTest, HoldingsFileIsLoadedForTheColumnsToBeFitted) {
    WriteBytes(CsvPath(), ",A,B\n1,1234,\"見本 商事\"\n");
    Start();
    EXPECT_EQ(grid_.RowCount(), 2);
    EXPECT_EQ(grid_.Cells(1, 0), "A");
    EXPECT_EQ(grid_.Cells(2, 1), "見本 商事");
    EXPECT_TRUE(LoadedForFitting());
}

TEST_F(StartUpTest, LinkToTheHoldingsFileCountsAsTheFile) {
    WriteBytes(dir_.Directory() + "elsewhere.csv", ",Z\n");
    std::filesystem::create_symlink(dir_.Directory() + "elsewhere.csv", CsvPath());
    Start();
    EXPECT_EQ(grid_.RowCount(), 1);
    EXPECT_EQ(grid_.Cells(1, 0), "Z");
}

TEST_F(StartUpTest, DirectoryNamedLikeTheHoldingsFileIsNoFile) {
    std::filesystem::create_directory(CsvPath());
    Start();
    EXPECT_TRUE(HasCaptions());
    EXPECT_FALSE(LoadedForFitting());
}

// Unlike a missing file, an empty one makes the load throw, and the table keeps its five rows
// without the captions a first run shows.
TEST_F(StartUpTest, EmptyHoldingsFileLeavesTheTableAsCreated) {
    WriteBytes(CsvPath(), "");
    try {
        Start();
        ADD_FAILURE() << "no exception";
    } catch (const EGridException &e) {
        EXPECT_STREQ(e.what(), "FixedRows can't be > RowCount");
    }
    EXPECT_EQ(grid_.RowCount(), 5);
    EXPECT_FALSE(HasCaptions());
    EXPECT_FALSE(LoadedForFitting());
    // The settings were read before the load failed and are written at close.
    EXPECT_EQ(settings_.Columns().CodeCol, 4);
    settings_.Close();
    EXPECT_EQ(ReadBytes(IniPath()), DefaultSettingsText);
}

// What stands in the settings file's place, made in the program's directory;
// whatever it returns is held while the program starts.
struct UnreadableSettingsCase {
    std::string Name;
    std::function<std::shared_ptr<void>(const std::string &)> Make;
    std::string Error;
};

void PrintTo(const UnreadableSettingsCase &c, std::ostream *out) {
    *out << c.Name;
}

class UnreadableSettings : public StartUpTest,
                           public testing::WithParamInterface<UnreadableSettingsCase> {};

TEST_P(UnreadableSettings, AreShownAndTheHoldingsStillLoad) {
    const UnreadableSettingsCase &c = GetParam();
    WriteBytes(CsvPath(), ",A\n1,1234\n");
    // Kept to the end of the test, so a lock is still in place when the settings are closed.
    const std::shared_ptr<void> held = c.Make(IniPath());
    std::string error;
    try {
        Start();
    } catch (const EFOpenError &e) {
        error = e.what();
    }
    EXPECT_EQ(error, "Unable to open file \"" + IniPath() + "\": " + c.Error);
    EXPECT_FALSE(settings_.IsOpen());
    EXPECT_EQ(settings_.Columns().CodeCol, 4);
    EXPECT_EQ(settings_.Columns().DividendCol, 35);
    ASSERT_EQ(grid_.RowCount(), 2);
    EXPECT_EQ(grid_.Cells(1, 1), "1234");
    EXPECT_TRUE(LoadedForFitting());

    std::filesystem::file_time_type before{};
    std::error_code unreadable;
    // The error-code overload is needed because a link loop has no time to read: the call then
    // sets the error and returns a fixed minimum value. The error is compared as well, since a
    // written file in the loop's place would clear it.
    before = std::filesystem::last_write_time(IniPath(), unreadable);
    // Settings that never opened have nothing to write back, so the close returns quietly even
    // with the lock held.
    EXPECT_NO_THROW(settings_.Close());
    std::error_code after;
    EXPECT_EQ(std::filesystem::last_write_time(IniPath(), after), before);
    EXPECT_EQ(after, unreadable) << "the close wrote a settings file";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableSettings,
    testing::Values(UnreadableSettingsCase{"LockedByAnotherProgram",
                                           [](const std::string &p) -> std::shared_ptr<void> {
                                               // The file says 7 while the test expects the default
                                               // 4, so a value read in spite of the lock would
                                               // show.
                                               WriteBytes(p, "[SBI]\n銘柄No=7\n");
                                               return std::make_shared<HeldLock>(p);
                                           },
                                           "Try again"},
                    UnreadableSettingsCase{"Directory",
                                           [](const std::string &p) -> std::shared_ptr<void> {
                                               std::filesystem::create_directory(p);
                                               return nullptr;
                                           },
                                           "Is a directory"},
                    UnreadableSettingsCase{"Fifo",
                                           [](const std::string &p) -> std::shared_ptr<void> {
                                               // Opening a FIFO for reading normally waits for a
                                               // writer, so a start that did this would hang here
                                               // instead of failing.
                                               EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
                                               return nullptr;
                                           },
                                           "Invalid argument"},
                    UnreadableSettingsCase{"LinkToDevZero",
                                           [](const std::string &p) -> std::shared_ptr<void> {
                                               // /dev/zero never reaches an end, so reading it like
                                               // a file would not finish.
                                               std::filesystem::create_symlink("/dev/zero", p);
                                               return nullptr;
                                           },
                                           "Invalid argument"},
                    UnreadableSettingsCase{"SymbolicLinkLoop",
                                           [](const std::string &p) -> std::shared_ptr<void> {
                                               std::filesystem::create_symlink(p, p);
                                               return nullptr;
                                           },
                                           "Too many symbolic links encountered"}),
    [](const auto &info) { return info.param.Name; });

// A disk that fails part way through the settings file (EIO), in a process
// of its own under the read-fault library.
TEST_F(StartUpTest, SettingsThatFailToReadStillLetTheHoldingsLoad) {
    WriteBytes(IniPath(), "[SBI]\n銘柄No=7\n");
    WriteBytes(CsvPath(), ",A\n1,1234\n");
    // The assignments stand before the probe's name, so the shell sets them for that process
    // alone. AddressSanitizer normally insists on being loaded first, which a preloaded library
    // prevents, hence verify_asan_link_order=0.
    const std::string command =
        "HARUVEST_FAULT_FILE=" + IniPath() +
        " HARUVEST_FAULT_READ=eio-after:3 " HARUVEST_PRELOAD "=" HARUVEST_READ_FAULT_SHIM
        " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " HARUVEST_START_UP_PROBE " " +
        dir_.Directory();
    // CodeCol 4 and not the 7 in the file shows that settings read in part are not used, while the
    // two rows show that the start went on to the holdings.
    EXPECT_EQ(OutputOf(command), "EFOpenError: Unable to open file \"" + IniPath() +
                                     "\": I/O error; rows 2; code 1234; CodeCol 4\n");
}

// The close of the settings that the start opened.
using SettingsCloseTest = StartUpTest;

TEST_F(SettingsCloseTest, AFailedCloseKeepsTheSettingsForAnotherAttempt) {
    const std::string settings = "[SBI]\n銘柄No=7\n";
    WriteBytes(IniPath(), settings);
    Start();
    // Taken after the start, so the settings are read normally and the close is what fails.
    HeldLock lock(IniPath());
    // The second round shows that the first failure left the settings open and the close
    // repeatable.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            settings_.Close();
            ADD_FAILURE() << "no exception";
        } catch (const EFCreateError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to create file \"" + IniPath() + "\": Try again");
        }
        EXPECT_TRUE(settings_.IsOpen());
        EXPECT_EQ(ReadBytes(IniPath()), settings);
    }
    lock.Release();
    settings_.Close();
    // The 7 read at the start is kept, and the four keys the file lacked are added with their
    // defaults.
    EXPECT_EQ(ReadBytes(IniPath()),
              "[SBI]\n銘柄No=7\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n");
}

// In a child without the rights of root, so that permission bits count.
// The exit status is the number of the first check that failed, or 0.
int CloseInReadOnlyDirectory(const std::string &directory) {
    // The group goes first, since a process that has given up root can no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        return 1;
    }
    ProgramSettings settings;
    HoldingsDocument document;
    StartUp(settings, document, directory);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            settings.Close();
            return 2;
        } catch (const EFCreateError &e) {
            if (std::string(e.what()) !=
                "Unable to create file \"" + settings.Path() + "\": Permission denied") {
                return 3;
            }
        }
        // A failed close must leave the settings open and no partly written file behind.
        if (!settings.IsOpen() || FileExists(settings.Path())) {
            return 4;
        }
    }
    return 0;
}

TEST_F(SettingsCloseTest, InAReadOnlyDirectoryFailsEveryTime) {
    ASSERT_EQ(chmod(dir_.Directory().c_str(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit() skips the destructors and exit handlers the child inherited, so the child
        // neither removes the parent's directory nor reports test results itself.
        _exit(CloseInReadOnlyDirectory(dir_.Directory()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// On a read-only file system the close can write nothing, even as root; a
// settings file that already holds what the close writes needs no write.
struct ReadOnlyCloseCase {
    std::string Name;
    std::string Settings;
    bool Closes;
};

void PrintTo(const ReadOnlyCloseCase &c, std::ostream *out) {
    *out << c.Name;
}

class CloseOnReadOnlyFileSystem : public testing::TestWithParam<ReadOnlyCloseCase> {};

TEST_P(CloseOnReadOnlyFileSystem, FailsOnlyWhenTheSettingsWouldChange) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Tmpfs, 1 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    WriteBytes(fs->File("Haruvest.ini"), GetParam().Settings);
    WriteBytes(fs->File("Dorvanta.csv"), ",銘柄No\n");
    ASSERT_TRUE(fs->MakeReadOnly());
    ProgramSettings settings;
    HoldingsDocument document;
    StartUp(settings, document, fs->Directory());
    if (GetParam().Closes) {
        EXPECT_NO_THROW(settings.Close());
    } else {
        EXPECT_THROW(settings.Close(), EFCreateError);
    }
    EXPECT_EQ(ReadBytes(fs->File("Haruvest.ini")), GetParam().Settings);
}

// The case with blanks has the default values but other bytes, so what counts is the text the
// close would write, not the values. In the case with a key missing, four keys would have to be
// added.
INSTANTIATE_TEST_SUITE_P(
    Settings, CloseOnReadOnlyFileSystem,
    testing::Values(ReadOnlyCloseCase{"AsTheCloseWritesThem", DefaultSettingsText, true},
                    ReadOnlyCloseCase{"WithAKeyMissing", "[SBI]\n銘柄No=4\n", false},
                    ReadOnlyCloseCase{
                        "WithBlanksAroundEquals",
                        "[SBI]\n銘柄No = 4\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n",
                        false}),
    [](const testing::TestParamInfo<ReadOnlyCloseCase> &info) { return info.param.Name; });

// The trailing slash matters, as file names are appended directly to the directory.
TEST(ProgramDirectoryTest, IsTheResolvedDirectoryOfThisExecutable) {
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(ProgramDirectory(), executable.parent_path().string() + "/");
}

} // namespace
