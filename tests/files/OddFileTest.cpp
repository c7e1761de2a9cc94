#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "CaseName.h"
#include "ChildProcess.h"
#include "CommandOutput.h"
#include "Outcome.h"
#include "TempDir.h"
#include "files/FileDescriptor.h"
#include "files/LineFile.h"

namespace {

// Only a regular file is read or written. Anything else fails at once, in a
// child that an alarm ends should it block, and stays as it was.
struct OddFile {
    const char *Name;
    mode_t Kind;
    const char *ErrorText;
    // On a file system mounted nodev, as /tmp is under systemd's tmp.mount,
    // the kernel refuses to open a device node at all, so a read fails
    // before the file's kind can be looked at. The broker import's tests read
    // /dev/null and /dev/zero, on a mount that allows devices, so a device
    // being refused for its kind is tested wherever the tests run.
    const char *ReadErrorTextWhereNodev;
};

void PrintTo(const OddFile &c, std::ostream *out) {
    *out << c.Name;
}

class NonRegularFileTest : public testing::TestWithParam<OddFile> {
  protected:
    // Makes the odd file at path; false when this machine does not allow it.
    bool Make() {
        switch (GetParam().Kind) {
        case S_IFIFO:
            return ::mkfifo(path.c_str(), 0666) == 0;
        case S_IFCHR: // the null device's numbers, in the test's own directory
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case S_IFDIR:
            return ::mkdir(path.c_str(), 0777) == 0;
        case S_IFSOCK: {
            listener = std::make_unique<FileDescriptor>(::socket(AF_UNIX, SOCK_STREAM, 0));
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            return ::bind(listener->Get(), reinterpret_cast<sockaddr *>(&address),
                          sizeof address) == 0 &&
                   ::listen(listener->Get(), 1) == 0;
        }
        }
        return false;
    }

    std::string InChildWithAlarm(const std::function<void()> &operation) {
        return RunInChild([&] {
                   ::alarm(10);
                   return OutcomeOf(operation);
               })
            .value_or("no child");
    }

    std::string ReadErrorText() const {
        struct statvfs mount {};
        if (::statvfs(dir.Path().c_str(), &mount) != 0)
            return "statvfs failed";
        return (mount.f_flag & ST_NODEV) != 0 ? GetParam().ReadErrorTextWhereNodev
                                              : GetParam().ErrorText;
    }

    mode_t KindNow() const {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    std::unique_ptr<FileDescriptor> listener;
};

TEST_P(NonRegularFileTest, ReadFailsAtOnce) {
    if (!Make())
        GTEST_SKIP() << "cannot make a " << GetParam().Name << " here";
    EXPECT_EQ(InChildWithAlarm([&] { ReadLineFile(path); }),
              "EFOpenError: Unable to open file \"" + path + "\": " + ReadErrorText());
}

TEST_P(NonRegularFileTest, WriteFailsAtOnceAndLeavesIt) {
    if (!Make())
        GTEST_SKIP() << "cannot make a " << GetParam().Name << " here";
    EXPECT_EQ(InChildWithAlarm([&] { WriteLineFile(path, {"a"}); }),
              "EFCreateError: Unable to create file \"" + path + "\": " + GetParam().ErrorText);
    EXPECT_EQ(KindNow(), GetParam().Kind);
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"Dorvanta.csv"});
}

// A link to the odd file is followed: the file it names counts.
TEST_P(NonRegularFileTest, LinkToItFailsAlike) {
    if (!Make())
        GTEST_SKIP() << "cannot make a " << GetParam().Name << " here";
    const std::string link = dir.File("link.csv");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(InChildWithAlarm([&] { WriteLineFile(link, {"a"}); }),
              "EFCreateError: Unable to create file \"" + link + "\": " + GetParam().ErrorText);
    EXPECT_EQ(KindNow(), GetParam().Kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NonRegularFileTest,
    testing::Values(OddFile{"Fifo", S_IFIFO, "Invalid argument", "Invalid argument"},
                    OddFile{"Device", S_IFCHR, "Invalid argument", "Permission denied"},
                    OddFile{"Directory", S_IFDIR, "Is a directory", "Is a directory"},
                    OddFile{"Socket", S_IFSOCK, "Invalid argument", "Invalid argument"}),
    [](const auto &info) { return std::string(info.param.Name); });

// A read that fails or comes back short part way through the file, injected
// by a library loaded into a process that loads the file: a table is loaded
// whole or not at all.
struct ReadFault {
    const char *Name;
    const char *Fault;
    const char *Outcome; // "$" stands for the path
};

void PrintTo(const ReadFault &c, std::ostream *out) {
    *out << c.Name;
}

class ReadFaultTest : public testing::TestWithParam<ReadFault> {
  protected:
    std::string LoadUnderFault() {
        const std::string command =
            std::string("HARUVEST_FAULT_FILE=") + path +
            " HARUVEST_FAULT_READ=" + GetParam().Fault +
            " " HARUVEST_PRELOAD "=" HARUVEST_READ_FAULT_SHIM
            " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " HARUVEST_LOAD_FILE_PROBE " " +
            path;
        return OutputOf(command);
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
};

TEST_P(ReadFaultTest, LoadsTheWholeFileOrNothing) {
    std::string bytes;
    for (int row = 0; row < 2000; ++row)
        bytes += std::to_string(row) + ",1234,見本,100,2500,60,,,\n";
    WriteBytes(path, bytes);
    std::string expected = GetParam().Outcome;
    if (const auto at = expected.find('$'); at != std::string::npos)
        expected.replace(at, 1, path);
    EXPECT_EQ(LoadUnderFault(), expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultTest,
    testing::Values(ReadFault{"None", "none", "done; rows 2000"},
                    ReadFault{"ErrorAfter4000Bytes", "eio-after:4000",
                              "EFOpenError: Unable to open file \"$\": I/O error; rows 5"},
                    ReadFault{"ErrorAtOnce", "eio-after:0",
                              "EFOpenError: Unable to open file \"$\": I/O error; rows 5"},
                    ReadFault{"ShortReads", "short:1000", "done; rows 2000"},
                    ReadFault{"InterruptedReads", "eintr", "done; rows 2000"}),
    ByCaseName);

} // namespace
