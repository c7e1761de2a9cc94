#include "files/HoldingsFile.h"

#include <random>

#include <gtest/gtest.h>

#include "Outcome.h"
#include "RowTextOfTable.h"
#include "TableRows.h"
#include "TempDir.h"
#include "files/LineData.h"
#include "files/RowText.h"
#include "files/SaveText.h"
#include "files/SaveTextDigest.h"
#include "table/HeaderCaptions.h"

namespace {

class HoldingsFileTest : public testing::Test {
  protected:
    std::vector<TableRow> RowsOf(const HoldingsTable &table) {
        std::vector<TableRow> rows;
        for (int row = 0; row < table.RowCount(); ++row)
            rows.push_back(table.Rows(row));
        return rows;
    }

    // The table that replacing one row from each line of bytes gives.
    static HoldingsTable LineByLine(const std::string &bytes) {
        HoldingsTable table;
        table.SetRowCount(static_cast<int>(ForEachLine(bytes, [](std::string_view) {})));
        int row = 0;
        ForEachLine(bytes, [&](std::string_view line) { ReplaceRowFromText(table, row++, line); });
        return table;
    }

    TempDir dir;
    std::string path = dir.File("Dorvanta.csv");
    HoldingsTable grid;
};

TEST_F(HoldingsFileTest, NewTableSavesTheFiveLines) {
    SetHeaderCaptions(grid);
    SaveGridToCsv(grid, path);
    // Five lines of nine fields, so eight commas each, and no byte order mark despite the Japanese
    // captions.
    EXPECT_EQ(ReadBytes(path), ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
                               ",,,,,,,,\n"
                               ",,,,,,,,\n"
                               ",,,,,,,,\n"
                               ",,,,,,,,\n");
}

TEST_F(HoldingsFileTest, RowTextQuotesOnlyWhatNeedsIt) {
    SetRow(grid, 1, {"1", "1234", "見本 商事", "100", "2,500", "60", "", "", ""});
    // A space or a comma in a cell brings quotes. The three empty cells at the end still get their
    // commas, eight in all.
    EXPECT_EQ(RowTextOf(grid, 1), "1,1234,\"見本 商事\",100,\"2,500\",60,,,");
}

TEST_F(HoldingsFileTest, ReplaceRowClearsItAndTakesNineFieldsAtMost) {
    SetRow(grid, 2, {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    ReplaceRowFromText(grid, 2, "1,2");
    EXPECT_EQ(grid.Rows(2), (TableRow{"1", "2"}));

    // Eleven fields for nine cells: "9" and "10" are dropped.
    ReplaceRowFromText(grid, 2, "0,1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(grid.Rows(2), (TableRow{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));

    // Blanks alone hold no field, so the whole row ends up empty.
    ReplaceRowFromText(grid, 2, "   ");
    EXPECT_EQ(grid.Rows(2), TableRow{});
}

TEST_F(HoldingsFileTest, UnquotedNameWithASpaceShiftsTheLaterFields) {
    // A space outside quotes ends a field as a comma does. The nine comma-separated parts become
    // ten fields, so "c" falls off the end.
    ReplaceRowFromText(grid, 1, "1,1234,見本 商事,100,2500,60,a,b,c");
    EXPECT_EQ(grid.Rows(1), (TableRow{"1", "1234", "見本", "商事", "100", "2500", "60", "a", "b"}));
}

TEST_F(HoldingsFileTest, SaveThenLoadGivesBackAwkwardCells) {
    HoldingsTable saved;
    // Row 2 is left unset to show that an empty row between filled ones keeps its place.
    saved.SetRowCount(4);
    SetRow(saved, 0,
           {"corner", "銘柄No", "a,b", "\"quoted\"", " lead", "trail ", "tab\there", "\"",
            std::string("nul\0byte", 8)});
    SetRow(saved, 1, {"1", "", ",", "\"\"", "x\x7F", "\xFF\x80", "見本 商事", "  ", "2,500"});
    SetRow(saved, 3, {"", "", "", "", "", "", "", "", "last"});
    SaveGridToCsv(saved, path);

    LoadGridFromCsv(grid, path);
    EXPECT_EQ(RowsOf(grid), RowsOf(saved));
}

TEST_F(HoldingsFileTest, LoadShrinksTheTableAndReplacesEveryText) {
    grid.SetRowCount(8);
    for (int row = 0; row < grid.RowCount(); ++row)
        FillRow(grid, row, "old");
    WriteBytes(path, "h0,h1\n1,x\n");

    LoadGridFromCsv(grid, path);
    EXPECT_EQ(RowsOf(grid), (std::vector<TableRow>{{"h0", "h1"}, {"1", "x"}}));
}

TEST_F(HoldingsFileTest, MarksAndLineBreaksLoadAlike) {
    // ",銘柄\n1,見本" in UTF-16LE (銘 9298, 柄 67C4, 見 898B, 本 672C).
    static const char utf16[] = "\xFF\xFE,\0\x98\x92\xC4\x67\n\0"
                                "1\0,\0\x8B\x89\x2C\x67";
    const std::vector<TableRow> expected{{"", "銘柄"}, {"1", "見本"}};
    // The UTF-16 text holds zero bytes, so its length is passed; the minus 1 leaves out the
    // literal's closing NUL.
    const std::vector<std::string> files{
        ",銘柄\n1,見本\n",
        ",銘柄\r\n1,見本",
        "\xEF\xBB\xBF,銘柄\r1,見本\r\n",
        std::string(utf16, sizeof utf16 - 1),
    };
    for (const std::string &bytes : files) {
        WriteBytes(path, bytes);
        LoadGridFromCsv(grid, path);
        EXPECT_EQ(RowsOf(grid), expected);
        // Whatever encoding and line breaks came in, saving gives UTF-8 without a mark, LF ends
        // and nine fields a row.
        SaveGridToCsv(grid, path);
        EXPECT_EQ(ReadBytes(path), ",銘柄,,,,,,,\n1,見本,,,,,,,\n");
    }
}

// Loading cuts the cells from the file's bytes in place; it must give what
// splitting each line on its own gives, whatever quotes, blanks and breaks
// the lines hold and wherever the file ends.
TEST_F(HoldingsFileTest, LoadGivesWhatReplacingEachLineGives) {
    static const char alphabet[] = {'1', 'x', ',', ',', ',', '"', '"', ' ', '\r', '\n', '\n'};
    std::mt19937 random(1215);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(1 + random() % 40, ' ');
        for (char &c : bytes)
            c = alphabet[random() % sizeof alphabet];
        WriteBytes(path, bytes);
        LoadGridFromCsv(grid, path);
        ASSERT_EQ(RowsOf(grid), RowsOf(LineByLine(bytes))) << testing::PrintToString(bytes);
    }
}

std::string SaveTextOf(const HoldingsTable &table) {
    std::string text;
    WriteSaveText(table, [&](std::string_view piece) { text += piece; });
    return text;
}

// Most lines of a file that a save wrote take the load's fast path, the rest
// the general walk. Files of such lines, now and then spoilt, with every kind
// of line break, empty lines, NULs, invalid UTF-8 and fields of thousands of
// bytes, must load as splitting each line on its own loads them, and the load
// must tell exactly whether a save writes the file again.
TEST_F(HoldingsFileTest, LoadOfFilesOfSavedLinesGivesWhatReplacingEachLineGives) {
    std::mt19937 random(20270103);
    // The last text holds a CR, which a save writes as it stands and a load
    // takes for a line break: a file that saves as read has none.
    const auto field = [&](bool asSaved) -> std::string {
        static const std::string texts[] = {
            "",  "1",    "見本 商事", "2,500", "say \"hi\"",         "\t",  "x\"",
            "%", "0.03", "\xFF\x80",  "割合%", std::string(1, '\0'), "a\rb"};
        if (random() % 40 == 0)
            return std::string(1 + random() % 3000, random() % 2 ? 'x' : '\xE6');
        return texts[random() % (std::size(texts) - asSaved)];
    };
    static const char *breaks[] = {"\n", "\n", "\n", "\r\n", "\r", "\n\r"};
    static const char spoilers[] = {' ', ',', '"', '\r', '\n', '\0', '\xFF'};
    int asSaveds = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // Every other file is written as a save writes it, but for a line by
        // hand now and then.
        const bool asSaved = round % 2 == 0;
        const int lines = 1 + static_cast<int>(random() % 12);
        for (int line = 0; line < lines; ++line) {
            // Lines written by hand: fields quoted without need, blanks
            // between fields, doubled and unclosed quotes.
            static const char *byHand[] = {"\"1\",a,b,c,d,e,f,g,h",
                                           "1,a,\"b\",c,d,e,f,g,\"h\"",
                                           "1, a",
                                           "\"a\"\"b\",c",
                                           "a,\"b",
                                           "\"x\"y,z"};
            if (random() % (asSaved ? 16 : 4) == 0) {
                bytes += byHand[random() % std::size(byHand)];
            } else {
                std::vector<std::string> fields(asSaved || random() % 4 ? ColCount : random() % 12);
                for (std::string &text : fields)
                    text = field(asSaved);
                bytes +=
                    JoinRowText(fields, line == 0 ? FieldPlace::FileStart : FieldPlace::Elsewhere);
            }
            if (asSaved)
                bytes += '\n';
            else if (line + 1 < lines || random() % 2)
                bytes += breaks[random() % std::size(breaks)];
        }
        if (!asSaved && random() % 2)
            bytes.insert(random() % (bytes.size() + 1), 1,
                         spoilers[random() % std::size(spoilers)]);
        // A file without lines does not load.
        if (bytes.empty())
            continue;
        const LoadedFile loaded = LoadGridFromBytes(grid, BytesOfText(bytes));
        ASSERT_EQ(RowsOf(grid), RowsOf(LineByLine(bytes))) << testing::PrintToString(bytes);
        ASSERT_EQ(loaded.SavesAsRead, SaveTextOf(grid) == bytes) << testing::PrintToString(bytes);
        asSaveds += loaded.SavesAsRead;
    }
    // Both answers come up often enough to count.
    EXPECT_GT(asSaveds, 200);
    EXPECT_LT(asSaveds, 1800);
}

// A load that finds its file to be what a save of the loaded table writes
// lets start-up take the file's fingerprint for the save text's. Files made
// as a save makes them, then now and then spoilt by a byte that a save would
// not write there; the load's answer must be exactly whether a save writes
// the file's bytes again.
TEST_F(HoldingsFileTest, LoadTellsWhetherASaveWritesTheFileAgain) {
    static const std::string fieldTexts[] = {"",
                                             "1",
                                             "見本 商事",
                                             "2,500",
                                             "say \"hi\"",
                                             " ",
                                             "a",
                                             "\t",
                                             "x\"",
                                             "\xEF\xBB\xBF"
                                             "a",
                                             "\xFF\xFE"};
    static const char spoilers[] = {' ', ',', '"', '\r', '\n', 'z'};
    std::mt19937 random(20270101);
    int savedForms = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(random() % 4);
        for (int line = 0; line < lines; ++line) {
            std::vector<std::string> fields(ColCount);
            for (std::string &field : fields)
                field = fieldTexts[random() % std::size(fieldTexts)];
            bytes += JoinRowText(fields, line == 0 ? FieldPlace::FileStart : FieldPlace::Elsewhere);
            bytes += '\n';
        }
        switch (random() % 4) {
        case 0:
            bytes.insert(random() % (bytes.size() + 1), 1,
                         spoilers[random() % std::size(spoilers)]);
            break;
        case 1:
            bytes.erase(random() % bytes.size(), 1);
            break;
        default:
            break;
        }
        if (bytes.empty())
            continue;
        const LoadedFile loaded = LoadGridFromBytes(grid, BytesOfText(bytes));
        const std::string saved = SaveTextOf(grid);
        ASSERT_EQ(loaded.SavesAsRead, saved == bytes) << testing::PrintToString(bytes);
        if (loaded.SavesAsRead) {
            ASSERT_EQ(loaded.Version.Fingerprint, SaveTextDigest(grid));
        }
        savedForms += loaded.SavesAsRead;
    }
    // Both answers come up often enough to count.
    EXPECT_GT(savedForms, 1000);
    EXPECT_LT(savedForms, 3800);
}

// A file with a mark, or one converted from UTF-16, is never what a save
// writes, even where the converted text is as long as the file: eleven
// ideographs take three bytes each in UTF-8 where they took two, which
// makes up for the mark and the halved commas and line break.
TEST_F(HoldingsFileTest, MarkedOrConvertedFileIsNoSavedForm) {
    std::string sameLength = "\xFF\xFE";
    std::string sameLengthSaved;
    for (int i = 0; i < 11; ++i) {
        sameLength += "\x2C\x67";
        sameLengthSaved += "本";
    }
    for (int i = 0; i < 8; ++i)
        sameLength += std::string(",\0", 2);
    sameLength += std::string("\n\0", 2);
    sameLengthSaved += ",,,,,,,,\n";
    ASSERT_EQ(sameLength.size(), sameLengthSaved.size());
    const std::vector<std::pair<std::string, std::string>> files{
        {"\xEF\xBB\xBF,,,,,,,,\n", ",,,,,,,,\n"},
        {std::string("\xFF\xFE,\0,\0,\0,\0,\0,\0,\0,\0\n\0", 20), ",,,,,,,,\n"},
        {sameLength, sameLengthSaved}};
    for (const auto &[bytes, saved] : files) {
        WriteBytes(path, bytes);
        EXPECT_FALSE(LoadGridFromCsv(grid, path).SavesAsRead) << testing::PrintToString(bytes);
        EXPECT_EQ(SaveTextOf(grid), saved);
    }
}

TEST_F(HoldingsFileTest, OneLineFileGivesTheCaptionRowOnly) {
    WriteBytes(path, ",銘柄No,銘柄");
    LoadGridFromCsv(grid, path);
    EXPECT_EQ(RowsOf(grid), (std::vector<TableRow>{{"", "銘柄No", "銘柄"}}));
}

TEST_F(HoldingsFileTest, SingleLfGivesOneEmptyRow) {
    FillRow(grid, 0, "old");
    // The LF ends one empty line, whereas a file of zero bytes has no line at all.
    WriteBytes(path, "\n");
    LoadGridFromCsv(grid, path);
    EXPECT_EQ(RowsOf(grid), std::vector<TableRow>(1));
}

class UnloadableFileTest : public HoldingsFileTest {
  protected:
    void SetUp() override {
        SetHeaderCaptions(grid);
        // A cell outside the caption row is set too, so that a load that cleared only the data
        // rows would show.
        grid.SetCell(1, 2, "1234");
        before = RowsOf(grid);
    }
    std::vector<TableRow> before;
};

TEST_F(UnloadableFileTest, ZeroByteFileLeavesTheTableUnchanged) {
    // A file with only a mark has no lines either, and a row count of 0 is below the fixed rows.
    for (const std::string bytes : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
        WriteBytes(path, bytes);
        EXPECT_EQ(OutcomeOf([&] { LoadGridFromCsv(grid, path); }),
                  "EGridException: FixedRows can't be > RowCount");
        EXPECT_EQ(RowsOf(grid), before);
    }
}

TEST_F(UnloadableFileTest, MissingFileLeavesTheTableUnchanged) {
    EXPECT_EQ(OutcomeOf([&] { LoadGridFromCsv(grid, path); }),
              "EFOpenError: Unable to open file \"" + path + "\": No such file or directory");
    EXPECT_EQ(RowsOf(grid), before);
}

TEST_F(HoldingsFileTest, LineBreakInACellSplitsTheRowOnLoading) {
    grid.SetRowCount(2);
    SetRow(grid, 1, {"1", "a\nb", "c"});
    SaveGridToCsv(grid, path);
    EXPECT_EQ(ReadBytes(path), ",,,,,,,,\n1,\"a\nb\",c,,,,,,\n");

    LoadGridFromCsv(grid, path);
    // Lines are split before quotes are looked at. The first half's open quote runs to the line's
    // end, giving "a"; in the second half the quote stands inside a field and stays, giving b".
    EXPECT_EQ(RowsOf(grid), (std::vector<TableRow>{{}, {"1", "a"}, {"b\"", "c"}}));
}

} // namespace
