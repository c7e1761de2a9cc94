/*
 * Checks the start of a saved table, where the corner cell could pass for a byte-order mark. Each
 * case fills a table, then one test compares the saved file, the fingerprint the save returns, the
 * separately computed digest and the joined row texts with the same expected bytes. The other
 * loads the saved file into a fresh table and compares the rows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RowTextOfTable.h"
#include "TableRows.h"
#include "TempDir.h"
#include "files/HoldingsFile.h"
#include "files/SaveTextDigest.h"

namespace {

// A loaded file's first bytes are taken for a byte-order mark when they look
// like one, so a corner cell that starts with those bytes must not start the
// saved file bare; nowhere else do they mean anything.
struct StartCase {
    // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
    std::string Name;
    // Cells left out of a row are empty, but the saved line still has all nine fields.
    std::vector<TableRow> Rows;
    std::string File;
};

// A failure names the case, not its bytes.
void PrintTo(const StartCase &value, std::ostream *out) {
    *out << value.Name;
}

class SaveTextStartTest : public testing::TestWithParam<StartCase> {
  protected:
    void SetUp() override {
        // The rows must exist before they are filled, so the count is set first.
        grid.SetRowCount(static_cast<int>(GetParam().Rows.size()));
        for (std::size_t row = 0; row < GetParam().Rows.size(); ++row)
            SetRow(grid, static_cast<int>(row), GetParam().Rows[row]);
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    HoldingsTable grid;
};

TextFingerprintValue DigestOf(const std::string &bytes) {
    TextFingerprint hash;
    hash.Update(bytes);
    return hash.Value();
}

TEST_P(SaveTextStartTest, EveryWriterGivesTheSameBytes) {
    const TextFingerprintValue returned = SaveGridToCsv(grid, path).Fingerprint;
    EXPECT_EQ(ReadBytes(path), GetParam().File);
    EXPECT_EQ(returned, DigestOf(GetParam().File));
    EXPECT_EQ(SaveTextDigest(grid), returned);
    // Joined row by row, without the save, so the row text itself must quote a mark in the corner
    // and leave the same bytes bare in later rows.
    std::string lines;
    for (int row = 0; row < grid.RowCount(); ++row)
        lines += RowTextOf(grid, row) + "\n";
    EXPECT_EQ(lines, GetParam().File);
}

TEST_P(SaveTextStartTest, SavedFileLoadsAsTheSameTable) {
    SaveGridToCsv(grid, path);
    HoldingsTable loaded;
    LoadGridFromCsv(loaded, path);
    // Stops here on a different count, since the loop reads both tables by the same row numbers.
    ASSERT_EQ(loaded.RowCount(), grid.RowCount());
    for (int row = 0; row < grid.RowCount(); ++row)
        EXPECT_EQ(TableRow(loaded.Rows(row)), TableRow(grid.Rows(row))) << "row " << row;
}

// Only a complete mark at the very start is quoted: FF FE is, while FF alone, FF FF or EF BB
// followed by x stays bare. In the last case the second line starts with FE FF and stays bare too,
// because it does not start the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTextStartTest,
    testing::ValuesIn(std::vector<StartCase>{
        {"Utf16LittleEndianMark", {{"\xFF\xFE"}}, "\"\xFF\xFE\",,,,,,,,\n"},
        {"Utf16BigEndianMark", {{"\xFE\xFF"}}, "\"\xFE\xFF\",,,,,,,,\n"},
        {"Utf8Mark", {{"\xEF\xBB\xBF"}}, "\"\xEF\xBB\xBF\",,,,,,,,\n"},
        {"MarkThenText", {{"\xFF\xFEtext", "銘柄No"}}, "\"\xFF\xFEtext\",銘柄No,,,,,,,\n"},
        {"MarkThenQuote", {{"\xEF\xBB\xBF\"x"}}, "\"\xEF\xBB\xBF\"\"x\",,,,,,,,\n"},
        {"MarkThenBlank", {{"\xFE\xFF a"}}, "\"\xFE\xFF a\",,,,,,,,\n"},
        {"LoneFF", {{"\xFF"}}, "\xFF,,,,,,,,\n"},
        {"LoneFE", {{"\xFE"}}, "\xFE,,,,,,,,\n"},
        {"FFThenFF", {{"\xFF\xFF"}}, "\xFF\xFF,,,,,,,,\n"},
        {"HalfUtf8Mark", {{"\xEF\xBBx"}}, "\xEF\xBBx,,,,,,,,\n"},
        {"MarkAfterText", {{"a\xFF\xFE"}}, "a\xFF\xFE,,,,,,,,\n"},
        {"MarkInTheSecondCell", {{"", "\xEF\xBB\xBF"}}, ",\xEF\xBB\xBF,,,,,,,\n"},
        {"MarkStartingALaterLine",
         {{"\xFF\xFE"}, {"\xFE\xFF", "\xEF\xBB\xBF"}},
         "\"\xFF\xFE\",,,,,,,,\n\xFE\xFF,\xEF\xBB\xBF,,,,,,,\n"},
    }),
    [](const testing::TestParamInfo<StartCase> &info) { return info.param.Name; });

} // namespace
