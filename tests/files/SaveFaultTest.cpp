// Every step of a save that writes to the disk is failed in turn by a library
// loaded into a process that saves: the file then holds exactly the old bytes
// and backup/ holds no version more, or, where the failure does not concern
// the file (a backup that cannot be made, a directory that cannot be synced),
// the save succeeds with the new.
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
                               const std::string &trace = "") {
        const std::string marker = dir.File("struck");
        ::unlink(marker.c_str());
        const std::string command =
            "HARUVEST_FAULT_DIR=" + dir.Path() + " HARUVEST_FAULT_CALL=" + call +
            (trace.empty() ? "" : " HARUVEST_FAULT_TRACE=" + trace) +
            " HARUVEST_FAULT_AT=" + std::to_string(at) + " HARUVEST_FAULT_ERRNO=28" +
            " HARUVEST_FAULT_STRUCK=" + marker +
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
    for (int at = 1; at < 100; ++at) {
        WriteBytes(path, before);
        std::filesystem::remove_all(backup);
        ::unlink(link.c_str());
        if (c.HardLinked) {
            ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        }
        bool struck = false;
        const std::string outcome = SaveUnderFault(c.Call, at, struck);
        if (!struck) {
            EXPECT_EQ(outcome, "done\n") << "no fault at call " << at;
            EXPECT_EQ(Holding(ReadBytes(path), before, after), "the new bytes");
            break;
        }
        ++struckCount;
        SCOPED_TRACE(std::string(c.Call) + " number " + std::to_string(at) + " failed: " + outcome);
        if (outcome == "done\n") {
            EXPECT_EQ(Holding(ReadBytes(path), before, after), "the new bytes");
        } else {
            EXPECT_EQ(outcome, "EWriteError: Stream write error\n");
            EXPECT_EQ(Holding(ReadBytes(path), before, after), "the old bytes");
            EXPECT_EQ(VersionFilesIn(backup), std::vector<std::string>{})
                << "a failed save kept a version";
        }
        if (c.HardLinked) {
            EXPECT_TRUE(ReadBytes(link) == ReadBytes(path)) << "the other link differs";
        }
        EXPECT_FALSE(FileExists(dir.File(".Dorvanta.csv.saving")));
    }
    EXPECT_GT(struckCount, 0) << "the save never made that call";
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
                    SaveFault{"InPlaceSync", "fsync", true, 50, 60000}),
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
    ASSERT_EQ(VersionFilesIn(backup).size(), 1u);
    EXPECT_EQ(ReadBytes(backup + "/" + VersionFilesIn(backup)[0]),
              Rows(50, "1234,見本,100,2500,60,,,"));
}

} // namespace
