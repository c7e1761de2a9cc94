#include "files/FileReplacement.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "Outcome.h"
#include "ScratchFileSystem.h"
#include "TempDir.h"
#include "files/BackupFolder.h"
#include "files/FileDescriptor.h"

namespace {

constexpr unsigned Nobody = 65534;

struct stat StatOf(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Lines(int count, const std::string &text) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += std::to_string(i) + "," + text + "\n";
    return bytes;
}

class FileReplacementTest : public testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.File("data.csv");
    std::string leftover = dir.File(".data.csv.saving");
};

// A reader that opened the file before the save reads the old content to its
// end: the new content never lands in the old file's blocks.
TEST_F(FileReplacementTest, ReaderOfTheOldFileKeepsReadingTheOldContent) {
    WriteBytes(path, "old,content\n");
    const FileDescriptor reader(::open(path.c_str(), O_RDONLY));
    WriteFileBytes(path, "new\n");
    char buffer[64];
    const ssize_t got = ::pread(reader.Get(), buffer, sizeof buffer, 0);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0))), "old,content\n");
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"data.csv"});
}

TEST_F(FileReplacementTest, NewFileKeepsTheOldPermissionsAndOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    WriteBytes(path, "old\n");
    ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);

    WriteFileBytes(path, "new\n");

    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, Nobody);
    EXPECT_EQ(ReadBytes(path), "new\n");
}

// A new file gets its permissions from the file-creation mask, not from
// the leftover it replaced.
TEST_F(FileReplacementTest, LeftoversOfCrashedSavesAreTakenOverAndGone) {
    WriteBytes(path, "old\n");
    for (const std::string &name : {leftover, dir.File(".new.csv.saving")}) {
        WriteBytes(name, "half of a new tab");
        ::chmod(name.c_str(), 0600);
    }
    const mode_t previous = ::umask(022);
    WriteFileBytes(path, "new\n");
    WriteFileBytes(dir.File("new.csv"), "a\n");
    ::umask(previous);

    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(ReadBytes(dir.File("new.csv")), "a\n");
    EXPECT_EQ(StatOf(dir.File("new.csv")).st_mode & 0777, 0644u);
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<std::string>{"data.csv", "new.csv"}));
}

// The hidden file is held by a save still running in another process.
TEST_F(FileReplacementTest, SaveInProgressElsewhereFailsWithTryAgain) {
    WriteBytes(path, "old\n");
    WriteBytes(leftover, "");
    const FileDescriptor other(::open(leftover.c_str(), O_WRONLY));
    ASSERT_EQ(::flock(other.Get(), LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, "new\n"); }),
              "EFCreateError: Unable to create file \"" + path + "\": Try again");
    EXPECT_EQ(ReadBytes(path), "old\n");
    EXPECT_TRUE(FileExists(leftover));
}

// A full disk fails the save with the old file whole, whether the save writes
// a new file (a single link) or writes in place (a second hard link), and
// leaves no hidden file behind.
class FullDiskTest : public testing::TestWithParam<bool> {};

TEST_P(FullDiskTest, SaveFailsAndKeepsTheOldBytes) {
    const bool hardLinked = GetParam();
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Tmpfs, 1 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    const std::string old = Lines(4000, "1234,見本,100,2500,60,,,");
    WriteBytes(path, old);
    if (hardLinked) {
        ASSERT_EQ(::link(path.c_str(), fs->File("link.csv").c_str()), 0);
    }
    fs->Fill();

    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, Lines(8000, "5678,例,200,1234,35.5,,,")); }),
              "EWriteError: Stream write error: No space left on device");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(FileExists(fs->File(".Dorvanta.csv.saving")));
}

INSTANTIATE_TEST_SUITE_P(NewFileOrInPlace, FullDiskTest, testing::Bool(),
                         [](const auto &info) { return info.param ? "InPlace" : "NewFile"; });

// Without a free inode the hidden file cannot be made. Writing over the file
// in place instead would put the old bytes at risk for a failure that has
// nothing to do with how the user keeps the file: the save fails, untouched.
TEST(NoFreeInodeTest, SaveFailsWithoutTouchingTheFile) {
    std::string whyNot;
    const auto fs =
        ScratchFileSystem::Mount(ScratchFileSystem::Kind::Tmpfs, 1 << 20, whyNot, "nr_inodes=16");
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    WriteBytes(path, "old\n");
    const ino_t inode = StatOf(path).st_ino;
    fs->FillInodes();

    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, "new\n"); }),
              "EFCreateError: Unable to create file \"" + path + "\": No space left on device");
    EXPECT_EQ(ReadBytes(path), "old\n");
    EXPECT_EQ(StatOf(path).st_ino, inode);
}

// ext2 cannot reserve space for a file; the save must not depend on it,
// neither where it writes a new file nor where it writes in place.
struct NoReservationCase {
    bool HardLinked;
    int OldRows;
    int NewRows;
};

std::string NameOf(const NoReservationCase &c) {
    return std::string(c.HardLinked ? "InPlace" : "NewFile") + "From" + std::to_string(c.OldRows) +
           "To" + std::to_string(c.NewRows) + "Rows";
}

void PrintTo(const NoReservationCase &c, std::ostream *out) {
    *out << NameOf(c);
}

class NoReservationTest : public testing::TestWithParam<NoReservationCase> {};

TEST_P(NoReservationTest, SaveOverAnExistingFileSucceeds) {
    const NoReservationCase c = GetParam();
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Ext2, 4 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    WriteBytes(path, Lines(c.OldRows, "old,row"));
    if (c.HardLinked) {
        ASSERT_EQ(::link(path.c_str(), fs->File("link.csv").c_str()), 0);
    }

    const std::string wanted = Lines(c.NewRows, "new,row,longer");
    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, wanted); }), "done");
    EXPECT_EQ(ReadBytes(path), wanted);
    if (c.HardLinked) {
        EXPECT_EQ(ReadBytes(fs->File("link.csv")), wanted);
    }
}

INSTANTIATE_TEST_SUITE_P(Ext2, NoReservationTest,
                         testing::Values(NoReservationCase{false, 100, 5000},
                                         NoReservationCase{true, 100, 5000},
                                         NoReservationCase{true, 5000, 100},
                                         NoReservationCase{true, 0, 10}),
                         [](const auto &info) { return NameOf(info.param); });

// Without a reservation the in-place write fills the new blocks first, so a
// full disk still leaves the old bytes whole.
TEST(NoReservationFullDiskTest, InPlaceSaveFailsAndKeepsTheOldBytes) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Ext2, 2 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    const std::string old = Lines(2000, "old,row");
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), fs->File("link.csv").c_str()), 0);
    fs->Fill();

    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, Lines(40000, "new,row")); }),
              "EWriteError: Stream write error: No space left on device");
    EXPECT_EQ(ReadBytes(path), old);
}

} // namespace

// On a stick (FAT, exFAT, NTFS through FUSE) every file shows the same mode
// and owner, which the file system cannot change (fusefat refuses fchmod
// with "Function not implemented"). The new file already looks like the old
// one, so the save goes by rename as anywhere else.
struct StickCase {
    const char *Name;
    ScratchFileSystem::Kind Kind;
};

void PrintTo(const StickCase &c, std::ostream *out) {
    *out << c.Name;
}

class StickFileSystemTest : public testing::TestWithParam<StickCase> {};

TEST_P(StickFileSystemTest, SaveOverAnExistingFileSucceeds) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(GetParam().Kind, 16 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    WriteBytes(path, Lines(100, "old,row"));

    const std::string wanted = Lines(200, "new,row,longer");
    EXPECT_EQ(OutcomeOf([&] { WriteFileBytes(path, wanted); }), "done");
    EXPECT_TRUE(ReadBytes(path) == wanted) << "the file holds other bytes than the new text";
    EXPECT_EQ(FileNamesIn(fs->Directory()), std::vector<std::string>{"Dorvanta.csv"});
}

// Without hard links the version is a copy of the old file.
TEST_P(StickFileSystemTest, KeepsTheReplacedFileInTheBackupFolder) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(GetParam().Kind, 16 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    WriteBytes(path, "old\n");
    BackupFolder backups(fs->File("backup"), "Dorvanta", ".csv");
    EXPECT_EQ(OutcomeOf([&] {
                  WriteFileBytes(
                      path, [](const TextSink &sink) { sink("new\n"); }, &backups);
              }),
              "done");
    EXPECT_EQ(ReadBytes(path), "new\n");
    const std::vector<std::string> versions = backups.Versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(ReadBytes(fs->File("backup/" + versions[0])), "old\n");
}

INSTANTIATE_TEST_SUITE_P(Fuse, StickFileSystemTest,
                         testing::Values(StickCase{"Fat", ScratchFileSystem::Kind::Fat},
                                         StickCase{"Exfat", ScratchFileSystem::Kind::Exfat},
                                         StickCase{"Ntfs", ScratchFileSystem::Kind::Ntfs}),
                         [](const auto &info) { return std::string(info.param.Name); });

namespace {

// On a disk filled to the edge, a write in place (the file has a second hard
// link) finds no room for the copy of the old text. Overwriting the file
// without one would leave a table that exists nowhere after a power cut part
// way, so the save writes nothing and says how much room it needs; with that
// much freed, the same save goes through and keeps the old text.
struct FileSystemCase {
    const char *Name;
    ScratchFileSystem::Kind Kind;
};

void PrintTo(const FileSystemCase &c, std::ostream *out) {
    *out << c.Name;
}

class InPlaceFullDiskTest : public testing::TestWithParam<FileSystemCase> {};

// The room a message asks for, in bytes: "12 KB…" or "1.9 MB…".
off_t RoomAskedFor(const std::string &text) {
    std::size_t used = 0;
    const double number = std::stod(text, &used);
    const double unit = text.compare(used, 3, " MB") == 0 ? 1 << 20 : 1 << 10;
    return static_cast<off_t>(number * unit) + 1;
}

TEST_P(InPlaceFullDiskTest, WritesNothingWithoutRoomForTheCopyAndSaysHowMuchItNeeds) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(GetParam().Kind, 8 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    const std::string link = fs->File("link.csv");
    // The same length, so that the write in place itself needs no new block.
    const std::string old = Lines(20000, "1234,見本,100,2500,60,,,");
    const std::string wanted = Lines(20000, "5678,見本,100,2500,60,,,");
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    fs->Fill();
    BackupFolder backups(fs->File("backup"), "Dorvanta", ".csv");
    const auto save = [&] {
        return OutcomeOf([&] {
            WriteFileBytes(
                path, [&](const TextSink &sink) { sink(wanted); }, &backups);
        });
    };

    const std::string refused = save();
    const std::string asking =
        "EWriteError: Dorvanta.csvを保存していません。元の表の控えを作るため、ディスクにあと";
    ASSERT_TRUE(refused.starts_with(asking)) << refused;
    EXPECT_TRUE(refused.ends_with("の空きが必要です")) << refused;
    EXPECT_TRUE(ReadBytes(path) == old) << "the file was written without a copy";
    EXPECT_TRUE(ReadBytes(link) == old);
    EXPECT_EQ(backups.Versions(), std::vector<std::string>{});

    const std::string filler = fs->File("filler");
    const off_t room = RoomAskedFor(refused.substr(asking.size()));
    ASSERT_EQ(::truncate(filler.c_str(), std::max<off_t>(0, StatOf(filler).st_size - room)), 0);
    // ext4 reuses freed blocks only once its journal has committed the freeing.
    const FileDescriptor mount(::open(fs->Directory().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_EQ(::syncfs(mount.Get()), 0);
    EXPECT_EQ(save(), "done");
    EXPECT_TRUE(ReadBytes(path) == wanted);
    ASSERT_EQ(backups.Versions().size(), 1u);
    EXPECT_TRUE(ReadBytes(fs->File("backup/" + backups.Versions()[0])) == old);
}

// A save killed during its rename can leave a version in backup/ that is
// still another name of the file itself. Before a write in place it must get
// a file of its own; on a full disk it cannot, and the write must not go on
// and turn that version into the new text.
TEST_P(InPlaceFullDiskTest, AVersionThatIsStillTheFileItselfIsNeverOverwritten) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(GetParam().Kind, 8 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    const std::string old = Lines(20000, "1234,見本,100,2500,60,,,");
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), fs->File("link.csv").c_str()), 0);
    ASSERT_EQ(::mkdir(fs->File("backup").c_str(), 0777), 0);
    const std::string leftOver = fs->File("backup/Dorvanta-20261215-100000.csv");
    ASSERT_EQ(::link(path.c_str(), leftOver.c_str()), 0);
    fs->Fill();
    BackupFolder backups(fs->File("backup"), "Dorvanta", ".csv");

    const std::string outcome = OutcomeOf([&] {
        WriteFileBytes(
            path, [](const TextSink &sink) { sink(Lines(20000, "5678,見本,100,2500,60,,,")); },
            &backups);
    });
    EXPECT_TRUE(outcome.starts_with("EWriteError: Dorvanta.csvを保存していません。")) << outcome;
    EXPECT_TRUE(ReadBytes(leftOver) == old) << "the version holds another text";
    EXPECT_TRUE(ReadBytes(path) == old);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, InPlaceFullDiskTest,
                         testing::Values(FileSystemCase{"Tmpfs", ScratchFileSystem::Kind::Tmpfs},
                                         FileSystemCase{"Ext2", ScratchFileSystem::Kind::Ext2},
                                         FileSystemCase{"Ext4", ScratchFileSystem::Kind::Ext4}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace

namespace {

// Another program renames its file over the holdings file in the moment
// between the save's link of the old file into backup/ and the save's own
// rename, timed by inotify. What the save would replace is then not the file
// it kept: the other program's file stays at its name, the old text stays in
// backup/, and the save reports the change so that the user is asked. A file
// that arrives after the save has put its own in place simply replaces it,
// as any later change by another program does. On ext4 each step of the
// save takes its real time, as on the user's disk.
class RenameRaceTest : public testing::TestWithParam<FileSystemCase> {};

TEST_P(RenameRaceTest, AnotherProgramsFileRenamedInDuringASaveIsNeverReplaced) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(GetParam().Kind, 16 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    constexpr int Runs = 100;
    int caught = 0;
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        const std::string folder = fs->File("run" + std::to_string(run));
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        const std::string path = folder + "/Dorvanta.csv";
        const std::string backup = folder + "/backup";
        const std::string other = folder + "/.other-program.tmp";
        ASSERT_EQ(::mkdir(backup.c_str(), 0777), 0);
        WriteBytes(path, "old\n");
        WriteBytes(other, "other program\n");
        BackupFolder backups(backup, "Dorvanta", ".csv");

        struct PipeCloser {
            void operator()(FILE *pipe) const {
                ASSERT_EQ(::pclose(pipe), 0) << "the helper failed";
            }
        };
        std::unique_ptr<FILE, PipeCloser> helper(::popen(
            (HARUVEST_RENAME_ON_LINK " " + backup + " Dorvanta- " + other + " " + path).c_str(),
            "r"));
        ASSERT_TRUE(helper);
        char ready[16] = "";
        ASSERT_TRUE(std::fgets(ready, sizeof ready, helper.get()));
        ASSERT_STREQ(ready, "ready\n");
        const std::string outcome = OutcomeOf([&] {
            WriteFileBytes(
                path, [](const TextSink &sink) { sink("new\n"); }, &backups);
        });
        helper.reset();

        if (outcome == "other: Dorvanta.csvは他のプログラムで変更されています")
            ++caught;
        else
            EXPECT_EQ(outcome, "done");
        EXPECT_EQ(ReadBytes(path), "other program\n") << "the other program's file was replaced";
        const std::vector<std::string> versions = backups.Versions();
        ASSERT_EQ(versions.size(), 1u);
        EXPECT_EQ(ReadBytes(backup + "/" + versions[0]), "old\n");
    }
    std::cout << caught << " of " << Runs << " renames came between the link and the rename\n";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RenameRaceTest,
                         testing::Values(FileSystemCase{"Tmpfs", ScratchFileSystem::Kind::Tmpfs},
                                         FileSystemCase{"Ext4", ScratchFileSystem::Kind::Ext4}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace

namespace {

std::size_t AddressSpaceInUse() {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A write in place holds the whole new text and the old one in memory before
// it writes a byte. Without memory for them the save says so in words the
// user understands, and the file is untouched.
TEST(InPlaceMemoryTest, LackOfMemorySaysSoAndLeavesTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    TempDir dir;
    const std::string path = dir.File("Dorvanta.csv");
    const std::string old = Lines(1000, "1234,見本,100,2500,60,,,");
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0);
    const std::string outcome =
        RunInChild([&] {
            const std::string piece(1 << 20, 'x');
            const rlimit small = {AddressSpaceInUse() + (256u << 20), RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &small) != 0)
                return std::string("setrlimit failed");
            // An emulator (qemu for another processor) keeps the limit off
            // the program's own allocations.
            if (void *beyond = std::malloc(512u << 20)) {
                std::free(beyond);
                return std::string("limit not enforced");
            }
            return OutcomeOf([&] {
                WriteFileBytes(path, [&](const TextSink &sink) {
                    for (int i = 0; i < 1024; ++i)
                        sink(piece);
                });
            });
        }).value_or("no child");
    if (outcome == "limit not enforced")
        GTEST_SKIP() << "the address-space limit does not hold here";
    EXPECT_EQ(outcome, "EWriteError: メモリが足りないため、Dorvanta.csvを保存していません");
    EXPECT_TRUE(ReadBytes(path) == old);
}

} // namespace

namespace {

// Where backup/ cannot take the copy, a write in place writes nothing and
// says why: a file stands where the folder would be, or the folder that the
// file is in takes no new files (chattr +i), so that backup/ cannot be made.
struct NoFolderCase {
    const char *Name;
    // Makes the program's folder so; false where the machine does not allow it.
    std::function<bool(const std::string &directory)> Prepare;
    const char *Said;
};

void PrintTo(const NoFolderCase &c, std::ostream *out) {
    *out << c.Name;
}

class NoBackupFolderTest : public testing::TestWithParam<NoFolderCase> {};

TEST_P(NoBackupFolderTest, AWriteInPlaceWritesNothing) {
    std::string whyNot;
    const auto fs = ScratchFileSystem::Mount(ScratchFileSystem::Kind::Ext2, 4 << 20, whyNot);
    if (!fs)
        GTEST_SKIP() << whyNot;
    const std::string path = fs->File("Dorvanta.csv");
    const std::string old = Lines(100, "1234,見本,100,2500,60,,,");
    WriteBytes(path, old);
    ASSERT_EQ(::link(path.c_str(), fs->File("link.csv").c_str()), 0);
    if (!GetParam().Prepare(fs->Directory()))
        GTEST_SKIP() << "cannot prepare the folder";
    BackupFolder backups(fs->File("backup"), "Dorvanta", ".csv");
    const std::string outcome = OutcomeOf([&] {
        WriteFileBytes(
            path, [](const TextSink &sink) { sink(Lines(100, "5678,例,200,1234,35.5,,,")); },
            &backups);
    });
    std::system(("chattr -i " + fs->Directory() + " 2>/dev/null").c_str());
    EXPECT_EQ(outcome,
              std::string("EWriteError: Dorvanta.csvを保存していません。") + GetParam().Said);
    EXPECT_TRUE(ReadBytes(path) == old);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NoBackupFolderTest,
    testing::Values(NoFolderCase{"AFileInItsPlace",
                                 [](const std::string &directory) {
                                     WriteBytes(directory + "backup", "not a folder\n");
                                     return true;
                                 },
                                 "元の表の控えを作れません: Not a directory"},
                    NoFolderCase{
                        "NoNewFilesBesideTheFile",
                        [](const std::string &directory) {
                            return ::geteuid() == 0 &&
                                   std::system(("chattr +i " + directory).c_str()) == 0;
                        },
                        "元の表の控えを置くbackup/に新しいファイルを作れません: Operation not "
                        "permitted"}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
