#include "files/SaveTextDigest.h"

#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RowTextOfTable.h"
#include "TempDir.h"
#include "files/HoldingsFile.h"
#include "files/SaveText.h"
#include "table/HeaderCaptions.h"

namespace {

TextFingerprintValue DigestOfBytes(const std::string &bytes) {
    TextFingerprint hash;
    hash.Update(bytes);
    return hash.Value();
}

// Whether the save text is each row's text, joined by itself, with LF after
// every row.
bool SaveTextIsEveryRowJoined(const HoldingsTable &table) {
    std::string expected;
    for (int row = 0; row < table.RowCount(); ++row)
        expected += RowTextOf(table, row) + "\n";
    std::string written;
    WriteSaveText(table, [&](std::string_view piece) { written += piece; });
    return written == expected;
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

// The save text is written a row at a time into its pieces, copying and
// looking for bytes that need quotes at once; it must be every row's text
// joined by the rules for one row, whatever the cells hold and however long
// they are.
TEST_F(SaveTextDigestTest, SaveTextIsEveryRowJoinedByItself) {
    static const char alphabet[] = {'1',    'x',    ',',    '"',    ' ',    '\t',   '\0',
                                    '\x7F', '\xEF', '\xBB', '\xBF', '\xFF', '\xFE', '\xE6'};
    std::mt19937 random(20270101);
    for (int round = 0; round < 300; ++round) {
        HoldingsTable table;
        table.SetRowCount(1 + static_cast<int>(random() % 40));
        for (int row = 0; row < table.RowCount(); ++row) {
            for (int col = 0; col < ColCount; ++col) {
                // Now and then a cell too long for a row to go into one piece.
                std::string text(random() % 400 == 0 ? 70000 + random() % 3 : random() % 12, 'a');
                for (char &c : text)
                    c = random() % 4 ? alphabet[random() % 3]
                                     : alphabet[random() % sizeof alphabet];
                table.SetCell(col, row, text);
            }
        }
        ASSERT_TRUE(SaveTextIsEveryRowJoined(table)) << "round " << round;
    }
}

// Most cells hold only bytes that stand bare in a field, and are copied a
// word at a time; the rare byte that may need quotes (those below the
// delimiter, field bytes among them) can stand at any place of a word, in
// texts of every length around a word's, written over and moved about so
// that their neighbours in the store vary.
TEST_F(SaveTextDigestTest, SaveTextOfMostlyBareCellsIsEveryRowJoinedByItself) {
    std::mt19937 random(20270104);
    const auto anyByte = [&random]() -> char {
        if (random() % 24 != 0)
            return static_cast<char>(random() % 2 ? 'a' + random() % 26 : 0x80 + random() % 128);
        return static_cast<char>(random() % 3 ? random() % 46 : random() % 256);
    };
    for (int round = 0; round < 300; ++round) {
        HoldingsTable table;
        table.SetRowCount(1 + static_cast<int>(random() % 40));
        for (int write = 0; write < 2 * ColCount * table.RowCount(); ++write) {
            std::string text(random() % 34, ' ');
            for (char &c : text)
                c = anyByte();
            table.SetCell(static_cast<int>(random() % ColCount),
                          static_cast<int>(random() % table.RowCount()), text);
        }
        ASSERT_TRUE(SaveTextIsEveryRowJoined(table)) << "round " << round;
    }
}

// A big table's save text is worked out by several threads a block of rows
// at a time; whatever the blocks and the threads, it is the text written as
// one thread goes, and a sink that fails stops every thread.
TEST_F(SaveTextDigestTest, SaveTextInBlocksIsTheTextWrittenInOneGo) {
    std::mt19937 random(20270105);
    for (int round = 0; round < 200; ++round) {
        HoldingsTable table;
        table.SetRowCount(1 + static_cast<int>(random() % 30));
        for (int row = 0; row < table.RowCount(); ++row)
            for (int col = 0; col < ColCount; ++col) {
                std::string text(random() % 300 == 0 ? 140000 : random() % 20, 'a');
                for (char &c : text)
                    c = "x1,\" \xE6"[random() % 6];
                table.SetCell(col, row, text);
            }
        std::string expected;
        WriteSaveText(table, [&](std::string_view piece) { expected += piece; });
        const int rowsPerBlock = 1 + static_cast<int>(random() % 6);
        const int workers = 1 + static_cast<int>(random() % 3);
        std::string written;
        WriteSaveTextInBlocks(
            table, [&](std::string_view piece) { written += piece; }, rowsPerBlock, workers);
        ASSERT_TRUE(written == expected) << "round " << round;
        std::size_t pieces = 0;
        EXPECT_THROW(WriteSaveTextInBlocks(
                         table,
                         [&](std::string_view) {
                             if (++pieces == 1)
                                 throw std::runtime_error("disk full");
                         },
                         rowsPerBlock, workers),
                     std::runtime_error);
    }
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
