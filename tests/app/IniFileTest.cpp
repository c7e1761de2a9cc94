/*
 * Runs TIniFile and the two column-settings functions against real files in a temporary directory
 * and compares the bytes left behind with the expected text. The usual path is to write an input
 * file, construct TIniFile on it, read the five columns and write them back; the read fills the
 * columns that the write stores. Other tests look at when writes reach the file, how often it is
 * written, and what a locked file or a huge line does.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "CaseName.h"
#include "SettingsFileTexts.h"
#include "TempDir.h"
#include "app/ColumnSettings.h"
#include "files/FileErrors.h"

namespace {

using namespace std::string_literals;

class IniFileTest : public testing::Test {
  protected:
    std::string IniPath() const { return dir_.Directory() + "Haruvest.ini"; }

    TempDir dir_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
    TIniFile iniFile(IniPath());
    BrokerColumns columns;
    ReadColumnSettings(iniFile, columns);
    EXPECT_EQ((std::array{columns.CodeCol, columns.NameCol, columns.SharesCol, columns.PriceCol,
                          columns.DividendCol}),
              (std::array{4, 5, 8, 10, 35}));
    EXPECT_FALSE(FileExists(IniPath()));
}

TEST_F(IniFileTest, WritingTheDefaultsCreatesTheSixLines) {
    TIniFile iniFile(IniPath());
    BrokerColumns columns;
    ReadColumnSettings(iniFile, columns);
    WriteColumnSettings(iniFile, columns);
    EXPECT_EQ(ReadBytes(IniPath()), DefaultSettingsText);
}

// Counts the files closed after writing in a directory, so that a test sees
// how many times an operation wrote a file, whichever way it wrote it. The
// opens are watched too: the system merges an event into an identical one
// still unread, and an open between two closes keeps them apart.
class WrittenFileCounter {
  public:
    // Only writes closed after construction are counted, so the counter must be built after the
    // test has prepared its input. Non-blocking mode lets Count stop when no event is left instead
    // of waiting for one.
    explicit WrittenFileCounter(const std::string &directory)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, directory.c_str(), IN_OPEN | IN_CLOSE_WRITE), 0);
    }
    ~WrittenFileCounter() { close(fd_); }
    WrittenFileCounter(const WrittenFileCounter &) = delete;
    WrittenFileCounter &operator=(const WrittenFileCounter &) = delete;

    // Adds the unread events to count_, so the result is the total since construction, not since
    // the previous call.
    int Count() {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                count_ += (event->mask & IN_CLOSE_WRITE) != 0;
                // Events vary in length: the header is followed by len bytes of file name, padding
                // included, and the next event starts after them.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

  private:
    int fd_;
    int count_ = 0;
};

// Each write of a large settings file costs; the close writes it once.
TEST_F(IniFileTest, ClosingWritesTheFileOnce) {
    WriteBytes(IniPath(), "[SBI]\n銘柄No=7\n");
    TIniFile iniFile(IniPath());
    BrokerColumns columns;
    ReadColumnSettings(iniFile, columns);
    // The input is already written and loaded here. Four of the five keys are missing, and adding
    // them must still take one write.
    WrittenFileCounter written(dir_.Path());
    WriteColumnSettings(iniFile, columns);
    EXPECT_EQ(written.Count(), 1);
    EXPECT_EQ(ReadBytes(IniPath()),
              "[SBI]\n銘柄No=7\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n");
}

TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnce) {
    TIniFile iniFile(IniPath());
    iniFile.WriteInteger("SBI", "銘柄No", -3);
    // Read while iniFile is still alive, so the text can't be waiting in memory for the
    // destructor.
    EXPECT_EQ(ReadBytes(IniPath()), "[SBI]\n銘柄No=-3\n");
    iniFile.WriteString("Other", "k", "v");
    EXPECT_EQ(ReadBytes(IniPath()), "[SBI]\n銘柄No=-3\n\n[Other]\nk=v\n");
}

TEST_F(IniFileTest, ExistingFileThatCannotBeOpenedRaises) {
    WriteBytes(IniPath(), "[SBI]\n銘柄No=7\n");
    const int holder = open(IniPath().c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file description, so this one also conflicts with a lock
    // taken through another open in the same process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    try {
        TIniFile iniFile(IniPath());
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + IniPath() + "\": Try again");
    }
    close(holder);
}

TEST_F(IniFileTest, Utf16LittleEndianFileKeepsItsEncodingAndMark) {
    const std::string mark = "\xFF\xFE";
    WriteBytes(IniPath(), mark + Utf16LEBytes(u"; 設定\r\n[SBI]\r\n銘柄No=7\r\n"));
    TIniFile iniFile(IniPath());
    BrokerColumns columns;
    ReadColumnSettings(iniFile, columns);
    EXPECT_EQ(columns.CodeCol, 7);
    WriteColumnSettings(iniFile, columns);
    // The mark and the two-byte units stay, but CRLF line ends come back as LF.
    EXPECT_EQ(ReadBytes(IniPath()),
              mark + Utf16LEBytes(u"; 設定\n[SBI]\n銘柄No=7\n銘柄=5\n保有株数=8\n取得単価=10\n"
                                  u"予想1株配当=35\n"));
}

struct CloseCase {
    const char *Name;
    std::string Input;
    // Expected positions in the order code, name, shares, price, dividend.
    std::array<std::int32_t, 5> Columns;
    std::string Written;
};

void PrintTo(const CloseCase &c, std::ostream *os) {
    *os << c.Name;
}

class SettingsRoundTripTest : public IniFileTest, public testing::WithParamInterface<CloseCase> {};

// What the program reads from a file, and what the close then leaves in it.
TEST_P(SettingsRoundTripTest, ReadsThePositionsAndRewritesTheFile) {
    WriteBytes(IniPath(), GetParam().Input);
    TIniFile iniFile(IniPath());
    BrokerColumns columns;
    ReadColumnSettings(iniFile, columns);
    EXPECT_EQ((std::array{columns.CodeCol, columns.NameCol, columns.SharesCol, columns.PriceCol,
                          columns.DividendCol}),
              GetParam().Columns);
    WriteColumnSettings(iniFile, columns);
    EXPECT_EQ(ReadBytes(IniPath()), GetParam().Written);
}

// Existing headers and keys keep their spelling, while values are rewritten in decimal: $1F is 1 *
// 16 + 15, so it returns as 31. Text that gives no 32-bit integer, such as 8.0 or 99999999999,
// yields the default, which then replaces it. Missing keys go after the entries already in [SBI],
// so with only 銘柄=2 present, 銘柄No=4 comes second. The s suffix in the last case keeps its NUL
// byte, which would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRoundTripTest,
    testing::ValuesIn(std::vector<CloseCase>{
        {"LowerCaseHeaderAndKey",
         "[sbi]\n銘柄no=7\n",
         {7, 5, 8, 10, 35},
         "[sbi]\n銘柄no=7\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"},
        {"HexadecimalAndQuotedValues",
         "[SBI]\n銘柄No=$1F\n銘柄=0x1F\n保有株数=x1F\n取得単価=\"8\"\n予想1株配当='8'\n",
         {31, 31, 31, 8, 8},
         "[SBI]\n銘柄No=31\n銘柄=31\n保有株数=31\n取得単価=8\n予想1株配当=8\n"},
        {"TextThatIsNoIntegerGivesTheDefault",
         "[SBI]\r\n銘柄No=8.0\r\n銘柄=eight\r\n保有株数=\r\n取得単価=99999999999\r\n",
         {4, 5, 8, 10, 35},
         DefaultSettingsText},
        {"BlanksAroundEqualsAndACommentBetweenKeys",
         "[SBI]\n銘柄No = 6\n; 手で変更\n銘柄=5\n",
         {6, 5, 8, 10, 35},
         "[SBI]\n銘柄No=6\n; 手で変更\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"},
        {"OtherSectionsMarkAndLeadingCommentStay",
         "\xEF\xBB\xBF; 設定\n\nstray\n[Other]\nx = \"q\"\n\n[SBI]\n銘柄=2\n",
         {4, 2, 8, 10, 35},
         "\xEF\xBB\xBF; 設定\n=stray\n[Other]\nx=\"q\"\n\n[SBI]\n銘柄=2\n銘柄No=4\n保有株数=8\n"
         "取得単価=10\n予想1株配当=35\n"},
        {"MissingSectionAppendedAfterTheLast",
         "before\n[Other]\nx=1\n",
         {4, 5, 8, 10, 35},
         "[Other]\nx=1\n\n" + DefaultSettingsText},
        {"AbsurdBytesInOtherEntriesAreKept",
         "[SBI]\n銘柄No=\0\n\xFF\xFE\x80=\x80\n"s,
         {4, 5, 8, 10, 35},
         "[SBI]\n銘柄No=4\n\xFF\xFE\x80=\x80\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"s},
    }),
    ByCaseName);

TEST_F(IniFileTest, HugeLinesLoad) {
    // Ten million digits are far beyond a 32-bit integer, so the key gives its default 4, and the
    // key after it must still be found.
    WriteBytes(IniPath(), "[SBI]\n銘柄No=" + std::string(10'000'000, '7') + "\n銘柄=1\n");
    TIniFile iniFile(IniPath());
    EXPECT_EQ(iniFile.ReadInteger("SBI", "銘柄No", 4), 4);
    EXPECT_EQ(iniFile.ReadInteger("SBI", "銘柄", 5), 1);
}

} // namespace
