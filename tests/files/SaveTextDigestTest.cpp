#include "files/SaveTextDigest.h"

#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RowTextOfTable.h"
#include "TempDir.h"
#include "files/HoldingsFile.h"
#include "table/HeaderCaptions.h"

namespace {

TextFingerprintValue DigestOfBytes(const std::string &bytes) {
    TextFingerprint hash;
    hash.Update(bytes);
    return hash.Value();
}

class SaveTextDigestTest : public testing::Test {
  protected:
    TextFingerprintValue DigestOfSavedFile() {
        SaveGridToCsv(grid, path);
        return DigestOfBytes(ReadBytes(path));
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    HoldingsTable grid;
};

TEST_F(SaveTextDigestTest, IsTheDigestOfWhatASaveWrites) {
    EXPECT_EQ(SaveTextDigest(grid), DigestOfSavedFile());
    SetHeaderCaptions(grid);
    grid.SetRowCount(3000);
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetCell(0, row, std::to_string(row));
        grid.SetCell(2, row, row % 3 ? "見本 \"商事\"" : "例");
        grid.SetCell(4, row, "2,500");
    }
    EXPECT_EQ(SaveTextDigest(grid), DigestOfSavedFile());
    grid.SetRowCount(1);
    EXPECT_EQ(SaveTextDigest(grid), DigestOfSavedFile());
}

// A text of megabytes is written in many pieces, some straight from the
// cells; what lands in the file, by rename or in place through a second hard
// link, and the fingerprint the save returns must be the same bytes.
TEST_F(SaveTextDigestTest, LargeTextsArriveWholeByEitherWayOfWriting) {
    const std::string big(3 << 20, 'x');
    std::string quoted = "\"" + big + "\"\"" + big + " a\"";
    grid.SetRowCount(40000);
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetCell(row % ColCount, row, "見本,商事" + std::to_string(row));
    grid.SetCell(1, 7, big);
    grid.SetCell(2, 7, big + "\"" + big + " a");
    std::string expected;
    for (int row = 0; row < grid.RowCount(); ++row)
        expected += RowTextOf(grid, row) + "\n";
    ASSERT_NE(expected.find(quoted), std::string::npos);
    for (const bool hardLinked : {false, true}) {
        if (hardLinked) {
            ASSERT_EQ(::link(path.c_str(), dir.File("link.csv").c_str()), 0);
        }
        EXPECT_EQ(SaveGridToCsv(grid, path).Fingerprint, DigestOfBytes(expected));
        EXPECT_TRUE(ReadBytes(path) == expected);
        EXPECT_EQ(SaveTextDigest(grid), DigestOfBytes(expected));
    }
    EXPECT_TRUE(ReadBytes(dir.File("link.csv")) == expected);
}

// The digest follows the text a save writes, not the cells: texts that save
// alike count as equal, and a change of a single byte does not.
TEST_F(SaveTextDigestTest, ChangesExactlyWhenTheSavedTextChanges) {
    SetHeaderCaptions(grid);
    const TextFingerprintValue before = SaveTextDigest(grid);
    grid.SetCell(3, 2, "100");
    EXPECT_NE(SaveTextDigest(grid), before);
    grid.SetCell(3, 2, "");
    EXPECT_EQ(SaveTextDigest(grid), before);
    // A comma moved from the end of one cell to the start of the next gives
    // another line: the cells are quoted.
    grid.SetCell(3, 2, "1,");
    const TextFingerprintValue comma = SaveTextDigest(grid);
    grid.SetCell(3, 2, "1");
    grid.SetCell(4, 2, ",");
    EXPECT_NE(SaveTextDigest(grid), comma);
}

} // namespace
