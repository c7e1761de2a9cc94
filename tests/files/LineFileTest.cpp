/*
 * Pins down how lines are written to and read from a file on disk: the bytes produced, which file
 * receives them, and what is left when the operation fails. A shared fixture gives a directory and
 * a path in it; derived fixtures add a held flock, a file-size limit or reduced permission bits
 * around the same read and write calls. Outcomes are compared as text through OutcomeOf, which
 * gives "done" for success. The size limit and the dropped privileges are confined to a child
 * process, whose outcome text comes back for the parent to check.
 */
#include "files/LineFile.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "Outcome.h"
#include "TempDir.h"
#include "files/FileDescriptor.h"
#include "files/FileReplacement.h"

namespace {

class LineFileTest : public testing::Test {
  protected:
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from dir.
    TempDir dir;
    std::string path = dir.File("data.csv");
};

TEST_F(LineFileTest, WritesEveryLineWithLfAndNoMark) {
    WriteLineFile(path, {"a,b", "", "銘柄"});
    EXPECT_EQ(ReadBytes(path), "a,b\n\n銘柄\n");
}

TEST_F(LineFileTest, EmptyListGivesEmptyFile) {
    WriteBytes(path, "old content\n");
    WriteLineFile(path, {});
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(LineFileTest, ShorterContentLeavesNoTailOfTheOld) {
    WriteBytes(path, "a much longer old line\nand another\n");
    WriteLineFile(path, {"x"});
    EXPECT_EQ(ReadBytes(path), "x\n");
}

TEST_F(LineFileTest, WriteFileBytesWritesTheBytesUnchanged) {
    // The literal is split after FE because the letter a is a hex digit and would otherwise join
    // the escape. The explicit length 6 keeps the NULs: FF FE, 61 00, 0A 00.
    const std::string bytes("\xFF\xFE"
                            "a\0\n\0",
                            6);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(ReadLineFileWithEncoding(path).Encoding, TextEncoding::Utf16LE);
}

TEST_F(LineFileTest, ReadsWhatWasWritten) {
    // Covers an empty line in the middle and a line made of a NUL and a byte that is invalid in
    // UTF-8; the length 2 stops the string from ending at the NUL.
    const LineList lines{"1,1234,\"見本 商事\"", "", std::string("\0\xFF", 2)};
    WriteLineFile(path, lines);
    EXPECT_EQ(ReadLineFile(path), lines);
}

TEST_F(LineFileTest, NewFileGetsReadWriteForAllLessTheMask) {
    // The umask belongs to the whole process, so it is put back straight after the write. A new
    // file asks for 0666, and 0666 without the bits of 027 leaves 0640.
    const mode_t previous = ::umask(027);
    WriteLineFile(path, {"a"});
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The write must go into the existing inode. Renaming a new file over the path would change
// st_ino, drop the link count from 2 to 1 and leave the hard link showing the old content.
TEST_F(LineFileTest, ExistingFileStaysTheSameFileWithItsPermissionsAndLinks) {
    WriteBytes(path, "old\n");
    ::chmod(path.c_str(), 0604);
    const std::string hardLink = dir.File("hard.csv");
    ASSERT_EQ(::link(path.c_str(), hardLink.c_str()), 0);
    struct stat before {};
    ::stat(path.c_str(), &before);

    WriteLineFile(path, {"new", "lines"});

    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadBytes(hardLink), "new\nlines\n");
}

TEST_F(LineFileTest, SymbolicLinkStaysALinkAndItsTargetIsWritten) {
    const std::string target = dir.File("target.csv");
    WriteBytes(target, "old\n");
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);

    WriteLineFile(path, {"new"});

    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report the target, so a link that
    // had been replaced by a regular file would go unnoticed.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(target), "new\n");
}

TEST_F(LineFileTest, MissingFileNamesThePathAsPassed) {
    // The message must quote the path exactly as given, so the "sub/.." part has to survive and
    // not be normalised away.
    const std::string relative = dir.File("sub/../missing.csv");
    EXPECT_EQ(OutcomeOf([&] { ReadLineFile(relative); }),
              "EFOpenError: Unable to open file \"" + relative + "\": No such file or directory");
}

TEST_F(LineFileTest, DirectoryCannotBeCreatedAsAFile) {
    EXPECT_EQ(OutcomeOf([&] { WriteLineFile(dir.Path(), {"a"}); }),
              "EFCreateError: Unable to create file \"" + dir.Path() + "\": Is a directory");
}

TEST_F(LineFileTest, MissingDirectoryCannotBeCreatedIn) {
    const std::string inMissing = dir.File("missing/data.csv");
    EXPECT_EQ(OutcomeOf([&] { WriteLineFile(inMissing, {"a"}); }),
              "EFCreateError: Unable to create file \"" + inMissing +
                  "\": No such file or directory");
}

// Holds a lock on the file through its own open file description, as another
// process would; flock locks of two descriptions conflict even in one process.
class LockedFileTest : public LineFileTest {
  protected:
    // The file has to exist first, since Hold opens it without O_CREAT.
    void SetUp() override { WriteBytes(path, OldContent); }

    // Whether the lock was taken at once.
    bool Hold(int lockOperation) {
        // The assignment destroys the previous descriptor before flock runs. The test that holds
        // LOCK_SH and then LOCK_EX relies on this, because a shared lock still held would refuse
        // the exclusive one.
        holder = std::make_unique<FileDescriptor>(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        return holder->IsOpen() && ::flock(holder->Get(), lockOperation | LOCK_NB) == 0;
    }

    static constexpr std::string_view OldContent = "old,content\nsecond\n";
    std::unique_ptr<FileDescriptor> holder;
};

TEST_F(LockedFileTest, ReadFailsWhileAnotherHoldsAnExclusiveLock) {
    ASSERT_TRUE(Hold(LOCK_EX));
    EXPECT_EQ(OutcomeOf([&] { ReadLineFile(path); }),
              "EFOpenError: Unable to open file \"" + path + "\": Try again");
}

TEST_F(LockedFileTest, ReadSharesASharedLock) {
    ASSERT_TRUE(Hold(LOCK_SH));
    EXPECT_EQ(ReadLineFile(path), (LineList{"old,content", "second"}));
}

TEST_F(LockedFileTest, WriteFailsUnderAnyLockAndLeavesTheFileUntouched) {
    for (int lockOperation : {LOCK_SH, LOCK_EX}) {
        ASSERT_TRUE(Hold(lockOperation));
        EXPECT_EQ(OutcomeOf([&] { WriteLineFile(path, {"new"}); }),
                  "EFCreateError: Unable to create file \"" + path + "\": Try again");
        EXPECT_EQ(ReadBytes(path), OldContent);
    }
}

TEST_F(LockedFileTest, LockIsReleasedWhenTheOperationEnds) {
    ReadLineFile(path);
    WriteLineFile(path, {"new"});
    // An exclusive request conflicts with shared and exclusive locks alike, so this one attempt
    // detects a lock left by either operation.
    EXPECT_TRUE(Hold(LOCK_EX)) << "the file is still locked after the read and the write";
}

TEST_F(LockedFileTest, LockHeldByAnotherProcessAlsoConflicts) {
    // The child sends one byte only after its flock call, and the parent's read blocks until then,
    // so the save cannot run before the child has tried to take the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char signal;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    // The outcome is kept while the child still holds its lock; the child is then killed and
    // reaped before any expectation is checked.
    const std::string outcome = OutcomeOf([&] { WriteLineFile(path, {"new"}); });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(outcome, "EFCreateError: Unable to create file \"" + path + "\": Try again");
    EXPECT_EQ(ReadBytes(path), OldContent);
}

// A save that cannot be completed must fail while the old content is still
// whole. A file-size limit in a child process stands in for a full disk.
class SizeLimitTest : public LineFileTest {
  protected:
    std::optional<std::string> SaveUnderLimit(const LineList &lines, rlim_t limit) {
        // Runs in a child because the limit applies to the whole process, and a lowered hard limit
        // cannot be raised again without privilege. SIGXFSZ is ignored so that an oversized write
        // fails with an error instead of killing the child.
        return RunInChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit sizeLimit{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &sizeLimit) != 0)
                return std::string("setrlimit failed");
            return OutcomeOf([&] { WriteLineFile(path, lines); });
        });
    }

    static constexpr rlim_t Limit = 64 * 1024;
};

TEST_F(SizeLimitTest, TooLargeSaveKeepsTheOldBytes) {
    std::string old;
    for (int i = 0; i < 1000; ++i)
        old += "1,1234,見本,100,2500,60,,," + std::to_string(i) + "\n";
    ASSERT_LT(old.size(), Limit);
    WriteBytes(path, old);
    // 4000 lines of 40 bytes plus LF make 164000 bytes, well over the limit of 65536, while the
    // old content is 31890 bytes and fits.
    const LineList tooLarge(4000, std::string(40, 'x'));

    EXPECT_EQ(SaveUnderLimit(tooLarge, Limit), "EWriteError: Stream write error: File too large");
    EXPECT_EQ(ReadBytes(path), old);
    // Also proves that no temporary file stays behind in the directory.
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"data.csv"});
}

TEST_F(SizeLimitTest, TooLargeNewFileIsNotCreated) {
    const LineList tooLarge(4000, std::string(40, 'x'));
    EXPECT_EQ(SaveUnderLimit(tooLarge, Limit), "EWriteError: Stream write error: File too large");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{});
}

TEST_F(SizeLimitTest, SaveWithinTheLimitSucceeds) {
    // The old file already fills the limit exactly, so the save succeeds only if the 4100 new
    // bytes take the place of the old ones and are not added after them.
    WriteBytes(path, std::string(Limit, 'o'));
    const LineList fits(100, std::string(40, 'x'));
    EXPECT_EQ(SaveUnderLimit(fits, Limit), "done");
    EXPECT_EQ(ReadLineFile(path), fits);
}

// Permission bits do not stop root, so root runs these in a child that has
// become the unprivileged user nobody; anyone else runs them as themselves.
// Either is the file's owner or one of the others, so every class of the file
// and the directory gets the same bits: the ones the saver has.
class PermissionTest : public LineFileTest {
  protected:
    // The bits of one class: 06 for read and write, say.
    std::string Unprivileged(mode_t fileBits, mode_t directoryBits,
                             const std::function<void()> &operation) {
        // Multiplying by 0111 copies one octal digit into the three classes: 06 becomes 0666. The
        // file may not exist yet, hence the test here and again after the operation, which may
        // have created it.
        if (FileExists(path))
            ::chmod(path.c_str(), fileBits * 0111);
        ::chmod(dir.Path().c_str(), directoryBits * 0111);
        const std::optional<std::string> outcome =
            RunInChild([&] { return OutcomeOf(operation); }, true);
        // The test reads what is left whatever the bits were.
        ::chmod(dir.Path().c_str(), 0777);
        if (FileExists(path))
            ::chmod(path.c_str(), 0666);
        // No value from the child means the operation was not run as intended; callers compare
        // with Skipped and skip the test instead of failing it.
        return outcome.value_or(Skipped);
    }

    static constexpr const char *Skipped = "cannot become nobody";
    static constexpr std::string_view OldContent = "old\n";
    static constexpr mode_t ReadOnly = 04, ReadWrite = 06, WriteOnly = 02, None = 0, Open = 07,
                            Closed = 05;
};

// The directory is writable here, so replacing the file by a rename would be permitted by the
// system; the save must still respect the file's own read-only bits.
TEST_F(PermissionTest, ReadOnlyFileIsNotWrittenAndKeepsItsBytes) {
    WriteBytes(path, OldContent);
    const std::string outcome = Unprivileged(ReadOnly, Open, [&] { WriteLineFile(path, {"new"}); });
    if (outcome == Skipped)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(outcome, "EFCreateError: Unable to create file \"" + path + "\": Permission denied");
    EXPECT_EQ(ReadBytes(path), OldContent);
}

TEST_F(PermissionTest, ReadOnlyDirectoryGetsNoNewFile) {
    // No file exists at this point, so the file bits are not applied; 05 on the directory allows
    // lookup but no new names.
    const std::string outcome = Unprivileged(None, Closed, [&] { WriteLineFile(path, {"new"}); });
    if (outcome == Skipped)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(outcome, "EFCreateError: Unable to create file \"" + path + "\": Permission denied");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// With 05 on the directory no temporary file can be created beside the target, so the save needs a
// way that writes straight into the existing file.
TEST_F(PermissionTest, WritableFileInAReadOnlyDirectoryIsSaved) {
    WriteBytes(path, OldContent);
    const std::string outcome =
        Unprivileged(ReadWrite, Closed, [&] { WriteLineFile(path, {"new"}); });
    if (outcome == Skipped)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(ReadBytes(path), "new\n");
}

TEST_F(PermissionTest, UnreadableFileCannotBeOpened) {
    WriteBytes(path, OldContent);
    const std::string outcome = Unprivileged(None, Open, [&] { ReadLineFile(path); });
    if (outcome == Skipped)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(outcome, "EFOpenError: Unable to open file \"" + path + "\": Permission denied");
}

// A file that may be written but not read skips the lock test and is saved.
TEST_F(PermissionTest, WriteOnlyFileIsSaved) {
    WriteBytes(path, OldContent);
    const std::string outcome =
        Unprivileged(WriteOnly, Open, [&] { WriteLineFile(path, {"new"}); });
    if (outcome == Skipped)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(outcome, "done");
    // Readable again only because Unprivileged sets the file to 0666 before it returns.
    EXPECT_EQ(ReadBytes(path), "new\n");
}

} // namespace
