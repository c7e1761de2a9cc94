#include "files/SaveTextDigest.h"

#include <string>

#include <gtest/gtest.h>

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
        grid.Cells(0, row) = std::to_string(row);
        grid.Cells(2, row) = row % 3 ? "見本 \"商事\"" : "例";
        grid.Cells(4, row) = "2,500";
    }
    EXPECT_EQ(SaveTextDigest(grid), DigestOfSavedFile());
    grid.SetRowCount(1);
    EXPECT_EQ(SaveTextDigest(grid), DigestOfSavedFile());
}

// The digest follows the text a save writes, not the cells: texts that save
// alike count as equal, and a change of a single byte does not.
TEST_F(SaveTextDigestTest, ChangesExactlyWhenTheSavedTextChanges) {
    SetHeaderCaptions(grid);
    const TextFingerprintValue before = SaveTextDigest(grid);
    grid.Cells(3, 2) = "100";
    EXPECT_NE(SaveTextDigest(grid), before);
    grid.Cells(3, 2) = "";
    EXPECT_EQ(SaveTextDigest(grid), before);
    // A comma moved from the end of one cell to the start of the next gives
    // another line: the cells are quoted.
    grid.Cells(3, 2) = "1,";
    const TextFingerprintValue comma = SaveTextDigest(grid);
    grid.Cells(3, 2) = "1";
    grid.Cells(4, 2) = ",";
    EXPECT_NE(SaveTextDigest(grid), comma);
}

} // namespace
