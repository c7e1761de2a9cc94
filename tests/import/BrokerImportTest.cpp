/*
 * Runs ImportBrokerFile on files written to a temporary folder and compares the cells of the table
 * afterwards. Successful imports are checked for what lands in each column, for leftovers of the
 * old rows and for the character set of the text. Failing imports follow one pattern: StateOf
 * takes a copy of the table, the import must throw the expected error with its exact message, and
 * the table must still be what it was. BrokerLine makes the input lines, whose fields name their
 * own position, so a cell shows which field it came from.
 */
#include "import/BrokerImport.h"

#include <string>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "TempDir.h"
#include "files/FileErrors.h"
#include "import/StringListError.h"
#include "table/GridException.h"
#include "table/HeaderCaptions.h"

namespace {

// Zero-based field positions for table columns 1 to 5: code, name, shares, price and dividend. The
// highest is 35, so BrokerLine(36), which ends in f35, is the shortest line that has them all.
const BrokerColumns DefaultColumns{4, 5, 8, 10, 35};

// A broker line of `count` fields where field i reads "f<i>", with some
// fields replaced.
std::string BrokerLine(int count, std::initializer_list<std::pair<int, std::string>> fields = {}) {
    // A count of 3 gives "f0,f1,f2" and a count of 0 the empty text.
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i)
        values.push_back("f" + std::to_string(i));
    // Each index must be below count, as nothing checks it here. Values go in raw, so one that
    // holds a comma has to bring its own quotes.
    for (const auto &[index, value] : fields)
        values[index] = value;
    std::string line;
    for (int i = 0; i < count; ++i)
        line += (i ? "," : "") + values[i];
    return line;
}

// Everything of the table that a failed import must leave as it was.
struct TableState {
    // One inner vector per row, caption row included, so a changed row count shows up as a
    // difference too.
    std::vector<std::vector<std::string>> Cells;
};

TableState StateOf(const HoldingsTable &grid) {
    TableState state;
    for (int row = 0; row < grid.RowCount(); ++row) {
        state.Cells.emplace_back();
        // Builds strings of its own from the cells, so that a later import cannot alter the
        // snapshot.
        for (int col = 0; col < ColCount; ++col)
            state.Cells.back().emplace_back(grid.Cells(col, row));
    }
    return state;
}

void ExpectUnchanged(const HoldingsTable &grid, const TableState &before) {
    const TableState after = StateOf(grid);
    EXPECT_EQ(after.Cells, before.Cells);
}

// GoogleTest builds a new fixture for each test, so no test sees a file that another one wrote.
class BrokerImportTest : public testing::Test {
  protected:
    void WriteFile(const std::string &bytes) { WriteBytes(path_, bytes); }

    // A table of three numbered, named rows as the user had it before, under
    // captions of its own.
    HoldingsTable FilledTable() {
        HoldingsTable grid;
        // Four rows are the caption row and three holdings.
        grid.SetRowCount(4);
        // Differs from the caption an import writes, so the tests can tell whether row 0 was
        // touched.
        grid.SetCell(1, 0, "my caption");
        for (int row = 1; row < 4; ++row) {
            grid.SetCell(0, row, std::to_string(row));
            grid.SetCell(2, row, "mine " + std::to_string(row));
        }
        return grid;
    }

    // Must stay declared before path_, whose initializer calls it.
    TempDir dir_;
    std::string path_ = dir_.File("export.csv");
};

// The first line has only three fields and yet the import succeeds, since the positions are looked
// up from the second line on. The two holdings have 36 and 40 fields, so extra fields do no harm,
// and the line breaks are mixed on purpose.
TEST_F(BrokerImportTest, DefaultPositionsFillOneRowPerLineAfterTheFirst) {
    WriteFile("header,never,shown\n" + BrokerLine(36) + "\r\n" +
              BrokerLine(40, {{5, "見本 商事"}, {10, "\"1,234,567\""}, {8, "\"1,000\""}}) + "\r\n");
    HoldingsTable grid = FilledTable();
    // Column 7 is not fed from the file; the old text in it must be gone after the import.
    grid.SetCell(7, 2, "old yield");
    ImportBrokerFile(grid, path_, DefaultColumns);

    // Rows 1 and 2 are read below, so the test ends here if they are not there.
    ASSERT_EQ(grid.RowCount(), 3);
    const std::vector<std::string> row1 = {"1", "f4", "f5", "f8", "f10", "f35", "", "", ""};
    // Both numbers were quoted in the file, but only the price loses its commas: "1,234,567"
    // becomes 1234567, while the shares stay 1,000.
    const std::vector<std::string> row2 = {"2",   "f4", "見本 商事", "1,000", "1234567",
                                           "f35", "",   "",          ""};
    for (int col = 0; col < ColCount; ++col) {
        EXPECT_EQ(grid.Cells(col, 1), row1[col]) << "column " << col;
        EXPECT_EQ(grid.Cells(col, 2), row2[col]) << "column " << col;
    }
    EXPECT_EQ(grid.Cells(1, 0), "銘柄No");
}

TEST_F(BrokerImportTest, BlanksAroundFieldsStayInTheCells) {
    WriteFile("h\n" + BrokerLine(36, {{5, "  padded "}}) + "\n");
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.Cells(2, 1), "  padded ");
}

// Code and name both point at field 4; the positions need not differ from each other.
TEST_F(BrokerImportTest, SamePositionMayFeedTwoColumns) {
    WriteFile("h\n" + BrokerLine(36) + "\n");
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, {4, 4, 8, 10, 35});
    EXPECT_EQ(grid.Cells(1, 1), "f4");
    EXPECT_EQ(grid.Cells(2, 1), "f4");
}

struct ShortLineCase {
    const char *Name;
    std::string Line;
    BrokerColumns Columns;
    std::string Message;
};

void PrintTo(const ShortLineCase &c, std::ostream *out) {
    *out << c.Name;
}

// Adds the parameter to the fixture while keeping its file and table helpers.
class BrokerImportShortLine : public BrokerImportTest,
                              public testing::WithParamInterface<ShortLineCase> {};

// The short line stands between two complete ones. The import therefore meets a good holding first
// and must still leave no trace of it in the table.
TEST_P(BrokerImportShortLine, LeavesTheTableAsItWasAndNamesTheFirstMissingPosition) {
    const ShortLineCase &c = GetParam();
    WriteFile("h\n" + BrokerLine(36) + "\n" + c.Line + "\n" + BrokerLine(36) + "\n");
    HoldingsTable grid = FilledTable();
    const TableState before = StateOf(grid);
    try {
        ImportBrokerFile(grid, path_, c.Columns);
        // Reached only when nothing was thrown; an exception of another type passes the handler
        // and fails the test as well.
        FAIL() << "expected EStringListError";
    } catch (const EStringListError &e) {
        EXPECT_EQ(std::string(e.what()), c.Message);
    }
    ExpectUnchanged(grid, before);
}

// Positions are tried in the order code, name, shares, price, dividend, and the first one missing
// is named. Ten fields end at f9, so 10 is reported although 35 is missing too. With the columns
// 4, 5, 8, 1, 2 and six fields, 4 and 5 are found and 8 fails. The binary line is given its length
// of 11 because it holds NUL bytes; its one comma makes two fields, so position 4 is already out
// of reach.
INSTANTIATE_TEST_SUITE_P(
    Lines, BrokerImportShortLine,
    testing::Values(ShortLineCase{"DividendFieldMissing", BrokerLine(35), DefaultColumns,
                                  "List index (35) out of bounds"},
                    ShortLineCase{"FieldsAfterPriceMissing", BrokerLine(11), DefaultColumns,
                                  "List index (35) out of bounds"},
                    ShortLineCase{"PriceFieldMissing", BrokerLine(10), DefaultColumns,
                                  "List index (10) out of bounds"},
                    ShortLineCase{"FieldsAfterSharesMissing", BrokerLine(9), DefaultColumns,
                                  "List index (10) out of bounds"},
                    ShortLineCase{"EmptyLine", "", DefaultColumns, "List index (4) out of bounds"},
                    ShortLineCase{"BinaryBytes",
                                  std::string("\x7F"
                                              "ELF\x02\x01\x01\0\0,\xFF",
                                              11),
                                  DefaultColumns, "List index (4) out of bounds"},
                    ShortLineCase{"SharesFieldMissingInAnotherOrder",
                                  BrokerLine(6),
                                  {4, 5, 8, 1, 2},
                                  "List index (8) out of bounds"}),
    ByCaseName);

// The line is complete, so the position alone causes the failure, and the message must keep its
// minus sign.
TEST_F(BrokerImportTest, NegativePositionFailsOnTheFirstHolding) {
    WriteFile("h\n" + BrokerLine(36) + "\n");
    HoldingsTable grid = FilledTable();
    const TableState before = StateOf(grid);
    try {
        ImportBrokerFile(grid, path_, {-3, 5, 8, 10, 35});
        FAIL() << "expected EStringListError";
    } catch (const EStringListError &e) {
        EXPECT_STREQ(e.what(), "List index (-3) out of bounds");
    }
    ExpectUnchanged(grid, before);
}

// One break at the end only closes the last line. The second break here adds a fourth, empty line,
// which has no fields at all, so the first position tried, 4, is the one reported.
TEST_F(BrokerImportTest, TrailingEmptyLineFailsTheImportOnPositionFour) {
    WriteFile("h\r\n" + BrokerLine(36) + "\r\n" + BrokerLine(36) + "\r\n\r\n");
    HoldingsTable grid = FilledTable();
    const TableState before = StateOf(grid);
    try {
        ImportBrokerFile(grid, path_, DefaultColumns);
        FAIL() << "expected EStringListError";
    } catch (const EStringListError &e) {
        EXPECT_STREQ(e.what(), "List index (4) out of bounds");
    }
    ExpectUnchanged(grid, before);
}

// The only line counts as the header even though it has all 36 fields. No holding remains, the
// three old rows go and the caption row is written anew.
TEST_F(BrokerImportTest, OneLineFileLeavesCaptionRowAlone) {
    WriteFile(BrokerLine(36) + "\n");
    HoldingsTable grid = FilledTable();
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cells(1, 0), "銘柄No");
}

// Four lines replace eleven rows. Rows 4 to 10 vanish with the row count, while rows 1 to 3 are
// reused and must have lost their old text.
TEST_F(BrokerImportTest, FewerLinesThanRowsLeavesNothingOfTheOldRows) {
    WriteFile("h\n" + BrokerLine(36) + "\n" + BrokerLine(36) + "\n" + BrokerLine(36) + "\n");
    HoldingsTable grid;
    grid.SetRowCount(11);
    for (int row = 1; row < 11; ++row)
        grid.SetCell(7, row, "old");
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.RowCount(), 4);
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(grid.Cells(7, row), "");
}

// The file is never created; the message must carry the path and the system's reason.
TEST_F(BrokerImportTest, UnreadableFileLeavesTheTableAsItWas) {
    HoldingsTable grid = FilledTable();
    const TableState before = StateOf(grid);
    try {
        ImportBrokerFile(grid, dir_.File("missing.csv"), DefaultColumns);
        FAIL() << "expected EFOpenError";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir_.File("missing.csv") +
                                             "\": No such file or directory");
    }
    ExpectUnchanged(grid, before);
}

TEST_F(BrokerImportTest, FileWithoutLinesLeavesTheTableAsItWas) {
    // An empty file, a lone UTF-8 mark and a lone UTF-16 mark all give no lines. That would mean a
    // table of no rows, which fails because the fixed caption row needs at least one.
    for (const std::string &bytes :
         {std::string(), std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE")}) {
        WriteFile(bytes);
        HoldingsTable grid = FilledTable();
        const TableState before = StateOf(grid);
        try {
            ImportBrokerFile(grid, path_, DefaultColumns);
            FAIL() << "expected EGridException";
        } catch (const EGridException &e) {
            EXPECT_STREQ(e.what(), "FixedRows can't be > RowCount");
        }
        ExpectUnchanged(grid, before);
    }
}

// ソ is 83 5C in Shift_JIS: its second byte is the ASCII backslash. 81 40 is
// the full-width space.
const std::string ShiftJisName = "\x83\x5C\x83\x6A\x81\x5B\x81\x40\x8A\x94";
// The same five characters as above, at three bytes each in UTF-8 instead of two.
const std::string Utf8Name = "ソニー　株";

// The file has no mark that tells its character set, so the import has to find it from the bytes.
// The quoted price checks that fields are still cut and commas stripped in such a file.
TEST_F(BrokerImportTest, ShiftJisExportArrivesAsUtf8) {
    WriteFile("\x96\xC1\x95\xBF,h\r\n" + BrokerLine(36, {{5, ShiftJisName}, {10, "\"2,500\""}}) +
              "\r\n");
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.Cells(2, 1), Utf8Name);
    EXPECT_EQ(grid.Cells(4, 1), "2500");
}

TEST_F(BrokerImportTest, Utf8ExportIsTakenAsItIs) {
    WriteFile("h\n" + BrokerLine(36, {{5, Utf8Name}}) + "\n");
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.Cells(2, 1), Utf8Name);
}

TEST_F(BrokerImportTest, BytesThatAreNeitherUtf8NorShiftJisAreKept) {
    // FF FE would mark UTF-16 at the start of a file, but here it stands inside a field. The
    // import must neither fail on these bytes nor replace them.
    const std::string odd = "\xFF\xFE\x80";
    WriteFile("h\n" + BrokerLine(36, {{5, odd}}) + "\n");
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, DefaultColumns);
    EXPECT_EQ(grid.Cells(2, 1), odd);
}

TEST_F(BrokerImportTest, Utf16ExportIsNotConvertedTwice) {
    std::string utf16 = "\xFF\xFE";
    // Writes UTF-16 with the low byte first, each character followed by a zero byte. X occurs only
    // in field 5 and turns into E9 00, which is é.
    for (unsigned char c : std::string("h\n" + BrokerLine(36, {{5, "X"}}) + "\n")) {
        utf16 += static_cast<char>(c == 'X' ? 0xE9 : c);
        utf16 += '\0';
    }
    WriteFile(utf16);
    HoldingsTable grid;
    ImportBrokerFile(grid, path_, DefaultColumns);
    // In UTF-8 this is C3 A9, bytes that Shift_JIS would read as two half-width katakana, so a
    // second conversion would show.
    EXPECT_EQ(grid.Cells(2, 1), "é");
}

// A device chosen in the dialog is refused before a byte is read: /dev/zero
// never ends and would fill the memory.
TEST_F(BrokerImportTest, DeviceChosenAsTheFileIsRefusedAtOnce) {
    HoldingsTable grid = FilledTable();
    // Reading /dev/null would give an empty file and thus the grid's error; EFOpenError shows that
    // the refusal comes at opening.
    for (const std::string device : {"/dev/zero", "/dev/null"}) {
        try {
            ImportBrokerFile(grid, device, DefaultColumns);
            FAIL() << "expected EFOpenError";
        } catch (const EFOpenError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Unable to open file \"" + device + "\": Invalid argument");
        }
    }
    // The same table served both attempts, so its row count and last name must have outlasted the
    // two failures.
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(2, 3), "mine 3");
}

} // namespace
