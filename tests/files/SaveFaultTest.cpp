// Every step of a save that writes to the disk is failed in turn by a library
// loaded into a process that saves: the file then holds exactly the old bytes
// and backup/ holds no version more, or, where the failure does not concern
// the file (a backup that cannot be made, a directory that cannot be synced),
// the save succeeds with the new. Where what the save does after the failure
// fails too, so that the old bytes cannot be put back, the version in backup/
// holding them stays and the message names it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "CommandOutput.h"
#include "TempDir.h"

namespace {

std::string Rows(int count, const std::string &text) {
    std::string bytes = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n";
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + "," + text + "\n";
    return bytes;
}

// What a file holds, said briefly: a mixed file of 60,000 rows would
// otherwise fill the log.
std::string Holding(const std::string &bytes, const std::string &before, const std::string &after) {
    if (bytes == before)
        return "the old bytes";
    if (bytes == after)
        return "the new bytes";
    const std::size_t nul = bytes.find('\0');
    return std::to_string(bytes.size()) + " bytes that are neither" +
           (nul == std::string::npos ? "" : ", a NUL at " + std::to_string(nul));
}

struct SaveFault {
    const char *Name;
    const char *Call;
    bool HardLinked; // a second link makes the save write in place
    int OldRows;
    int NewRows;
    // How many calls fail from the first one on: more than one fails the
    // putting back of the old bytes too.
    int Failing = 1;
};

void PrintTo(const SaveFault &c, std::ostream *out) {
    *out << c.Name;
}

// The versions in the folder, without its hidden files.
std::vector<std::string> VersionFilesIn(const std::string &folder) {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        names = FileNamesIn(folder);
    std::erase_if(names, [](const std::string &name) { return name[0] == '.'; });
    return names;
}

class SaveUnderShim : public testing::Test {
  protected:
    // Runs the save with the given call failing (none for an empty call),
    // and tells whether the fault struck and how the save ended.
    std::string SaveUnderFault(const std::string &call, int at, bool &struck,
                               const std::string &trace = "", int failing = 1,
                               const std::string &match = "", int error = 28) {
        const std::string marker = dir.File("struck");
        ::unlink(marker.c_str());
        const std::string command =
            "HARUVEST_FAULT_DIR=" + dir.Path() + " HARUVEST_FAULT_CALL=" + call +
            (trace.empty() ? "" : " HARUVEST_FAULT_TRACE=" + trace) +
            (match.empty() ? "" : " HARUVEST_FAULT_MATCH=" + match) +
            " HARUVEST_FAULT_AT=" + std::to_string(at) +
            " HARUVEST_FAULT_COUNT=" + std::to_string(failing) +
            " HARUVEST_FAULT_ERRNO=" + std::to_string(error) + " HARUVEST_FAULT_STRUCK=" + marker +
            " " HARUVEST_PRELOAD "=" HARUVEST_WRITE_FAULT_SHIM
            " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " HARUVEST_SAVE_FILE_PROBE " " +
            path + " " + source;
        const std::string text = OutputOf(command);
        struck = FileExists(marker);
        return text;
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    std::string source = dir.File("source.csv");
    std::string link = dir.File("link.csv");
    std::string backup = dir.File("backup");
};

class SaveFaultTest : public SaveUnderShim, public testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, FileHoldsTheOldBytesOrTheNew) {
    const SaveFault c = GetParam();
    const std::string before = Rows(c.OldRows, "1234,見本,100,2500,60,,,");
    const std::string after = Rows(c.NewRows, "5678,\"例 物産\",200,\"1,234\",35.5,7100,2.88,");
    WriteBytes(source, after);
    int struckCount = 0;
    int tornCount = 0;
    for (int at = 1; at < 100; ++at) {
        WriteBytes(path, before);
        std::filesystem::remove_all(backup);
        ::unlink(link.c_str());
        if (c.HardLinked) {
            ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        }
        bool struck = false;
        const std::string outcome = SaveUnderFault(c.Call, at, struck, "", c.Failing);
        if (!struck) {
            EXPECT_EQ(outcome, "done\n") << "no fault at call " << at;
            EXPECT_EQ(Holding(ReadBytes(path), before, after), "the new bytes");
            break;
        }
        ++struckCount;
        SCOPED_TRACE(std::string(c.Call) + " number " + std::to_string(at) + " failed: " + outcome);
        const std::string holding = Holding(ReadBytes(path), before, after);
        const std::vector<std::string> versions = VersionFilesIn(backup);
        if (outcome == "done\n") {
            EXPECT_EQ(holding, "the new bytes");
        } else if (holding == "the old bytes") {
            EXPECT_TRUE(outcome == "EWriteError: Stream write error: No space left on device\n" ||
                        outcome.starts_with("EWriteError: Dorvanta.csvを保存していません。"));
            EXPECT_EQ(versions, std::vector<std::string>{}) << "a failed save kept a version";
        } else {
            // The file is neither text: the old one must be whole in backup/,
            // and the message must say where.
            ++tornCount;
            ASSERT_EQ(versions.size(), 1u) << "the old text is nowhere";
            EXPECT_TRUE(ReadBytes(backup + "/" + versions[0]) == before);
            EXPECT_EQ(outcome, "EWriteError: Stream write error: No space left on device\n"
                               "保存前の表はbackup/" +
                                   versions[0] + "に残っています\n");
        }
        if (c.HardLinked) {
            EXPECT_TRUE(ReadBytes(link) == ReadBytes(path)) << "the other link differs";
        }
        EXPECT_FALSE(FileExists(dir.File(".Dorvanta.csv.saving")));
    }
    EXPECT_GT(struckCount, 0) << "the save never made that call";
    if (c.Failing > 1) {
        EXPECT_GT(tornCount, 0) << "the old bytes were always put back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFaultTest,
    testing::Values(SaveFault{"NewFileWrite", "pwrite", false, 50, 60000},
                    SaveFault{"NewFileSync", "fsync", false, 50, 60000},
                    SaveFault{"NewFileRename", "rename", false, 50, 60000},
                    SaveFault{"NewFileBackupLink", "link", false, 50, 60000},
                    SaveFault{"InPlaceGrowingWrite", "pwrite", true, 50, 60000},
                    SaveFault{"InPlaceShrinkingWrite", "pwrite", true, 60000, 50},
                    SaveFault{"InPlaceReservation", "fallocate", true, 50, 60000},
                    SaveFault{"InPlaceGrowingTruncate", "ftruncate", true, 50, 60000},
                    SaveFault{"InPlaceShrinkingTruncate", "ftruncate", true, 60000, 50},
                    SaveFault{"InPlaceSync", "fsync", true, 50, 60000},
                    SaveFault{"InPlaceWriteAndPutBack", "pwrite", true, 50, 60000, 1000},
                    SaveFault{"InPlaceTruncateAndPutBack", "ftruncate", true, 50, 60000, 2}),
    [](const auto &info) { return std::string(info.param.Name); });

// Where the copy of the old text cannot be made, not one byte of the file is
// written: a crash part-way would leave a table that exists nowhere.
struct NoCopyFault {
    const char *Name;
    const char *Call;
    const char *Match; // the file whose call fails
    int Error;
    const char *Reason; // what the message ends in
};

void PrintTo(const NoCopyFault &c, std::ostream *out) {
    *out << c.Name;
}

class NoCopyTest : public SaveUnderShim, public testing::WithParamInterface<NoCopyFault> {};

TEST_P(NoCopyTest, NothingIsWrittenAndTheMessageSaysWhy) {
    const NoCopyFault c = GetParam();
    const std::string before = Rows(50, "1234,見本,100,2500,60,,,");
    WriteBytes(path, before);
    WriteBytes(source, Rows(60, "5678,例,200,1234,35.5,7100,2.88,"));
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    const std::string trace = dir.File("trace");
    bool struck = false;
    const std::string outcome = SaveUnderFault(c.Call, 1, struck, trace, 1, c.Match, c.Error);
    ASSERT_TRUE(struck);
    EXPECT_TRUE(outcome.starts_with(std::string("EWriteError: Dorvanta.csvを保存していません。") +
                                    c.Reason))
        << outcome;
    EXPECT_TRUE(ReadBytes(path) == before);
    EXPECT_EQ(VersionFilesIn(backup), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(trace).find("pwrite " + path + "\n"), std::string::npos)
        << "the file was written";
}

INSTANTIATE_TEST_SUITE_P(Faults, NoCopyTest,
                         testing::Values(NoCopyFault{"CopyWriteNoSpace", "pwrite", ".copying", 28,
                                                     "元の表の控えを作るため、ディスクにあと"},
                                         NoCopyFault{"CopyWriteIoError", "pwrite", ".copying", 5,
                                                     "元の表の控えを作れません: I/O error"},
                                         NoCopyFault{"CopySyncIoError", "fsync", ".copying", 5,
                                                     "元の表の控えを作れません: I/O error"},
                                         NoCopyFault{"CopyNamingIoError", "link",
                                                     "/backup/Dorvanta-", 5,
                                                     "元の表の控えを作れません: I/O error"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// A power cut while the file is overwritten in place must find the old text
// whole in backup/: the copy and the folder that names it are synced before
// the first byte of the file is written.
TEST_F(SaveUnderShim, AWriteInPlaceBeginsOnlyOnceItsCopyIsOnDisk) {
    WriteBytes(path, Rows(50, "1234,見本,100,2500,60,,,"));
    WriteBytes(source, Rows(60, "5678,例,200,1234,35.5,7100,2.88,"));
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    const std::string trace = dir.File("trace");
    bool struck = false;
    ASSERT_EQ(SaveUnderFault("", 0, struck, trace), "done\n");

    std::vector<std::string> calls;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    const auto firstWrite = std::find(calls.begin(), calls.end(), "pwrite " + path);
    ASSERT_NE(firstWrite, calls.end()) << "the file was never written";
    const std::vector<std::string> before(calls.begin(), firstWrite);
    // The copy takes its name by a link (or a rename); the folder must be
    // synced after that, and the copy's bytes before it.
    const auto named = std::find_if(before.rbegin(), before.rend(), [&](const std::string &call) {
        return (call.starts_with("link ") || call.starts_with("rename ")) &&
               call.find(backup + "/Dorvanta-") != std::string::npos;
    });
    ASSERT_NE(named, before.rend()) << "no version was named before the write began";
    EXPECT_NE(std::find(before.rbegin(), named, "fsync " + backup), named)
        << "the folder was not synced after the version was named";
    EXPECT_NE(std::find_if(named, before.rend(),
                           [&](const std::string &call) {
                               return call.starts_with("fsync " + backup + "/");
                           }),
              before.rend())
        << "the copy was not synced before it was named";
    // So is the note that tells the next start which version to offer.
    const auto noted =
        std::find(before.rbegin(), before.rend(), "rename " + backup + "/.Dorvanta.csv.unfinished");
    ASSERT_NE(noted, before.rend()) << "no note before the write began";
    EXPECT_NE(std::find(before.rbegin(), noted, "fsync " + backup), noted)
        << "the folder was not synced after the note";
    ASSERT_EQ(VersionFilesIn(backup).size(), 1u);
    EXPECT_EQ(ReadBytes(backup + "/" + VersionFilesIn(backup)[0]),
              Rows(50, "1234,見本,100,2500,60,,,"));
}

} // namespace
