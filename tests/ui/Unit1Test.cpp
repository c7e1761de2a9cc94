/*
 * Runs the main form against a scratch directory and scripted dialogs, and checks the window's
 * layout, the buttons, and what ends up in the holdings file and the settings file. A test puts
 * files into the directory, creates the form, which loads them at once, sets the answers the
 * dialogs will give and then clicks buttons or asks the window to close. The fake dialogs record
 * each question and error, so a test compares both the texts and how often they came. Much of it
 * concerns saving: when the program may write at once, and when it has to ask first.
 */
#include "ui/Unit1.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "DefaultSettingsIni.h"
#include "EventLoop.h"
#include "FakeDialogs.h"
#include "HeldLock.h"
#include "SyntheticEvents.h"
#include "TableRows.h"
#include "TempDir.h"
#include "WidgetFont.h"
#include "files/UnfinishedSave.h"
#include "ui/gtk/GFree.h"
#include "ui/gtk/Signal.h"

namespace fs = std::filesystem;

namespace {

// What a save writes for a table that started without a file: the captions and four empty rows,
// each with nine fields and so eight commas.
const char *const NewTableFile =
    ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
    ",,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n";

// data/Haruvest.ini, which the program carries.
const std::string DefaultIni(reinterpret_cast<const char *>(DefaultSettingsIni),
                             sizeof DefaultSettingsIni);

// "The changes have not been saved. Save them?", asked when closing.
const char *const UnsavedChangesQuestion = "変更が保存されていません。保存しますか？";
// "Dorvanta.csv could not be read, so saving will lose its former contents. Overwrite it?"
const char *const OverwriteQuestion =
    "Dorvanta.csvを読み込めなかったため、保存すると元の内容が失われます。上書きしますか？";

// "Dorvanta.csv has been changed by another program. Overwrite it?"
const char *const ChangedElsewhereQuestion =
    "Dorvanta.csvは他のプログラムで変更されています。上書きしますか？";

// Follows the error message in the exception dialog. A message without a full stop gets one first,
// so a thrown "Add failed" is shown as "Add failed." and then these lines.
const char *const DialogLines =
    "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// A broker line with the five default fields set and 36 fields in all.
std::string BrokerLine(const std::string &code, const std::string &name, const std::string &shares,
                       const std::string &price, const std::string &dividend) {
    // The indices count from 0, so the dividend at 35 is the last field and 36 is the smallest
    // size that holds it.
    std::vector<std::string> fields(36);
    fields[4] = code;
    fields[5] = name;
    fields[8] = shares;
    fields[10] = price;
    fields[35] = dividend;
    std::string line;
    // Joins with commas and quotes nothing, so a caller whose value contains a comma has to pass
    // the quotes too, as in "\"2,500\"".
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    return line + "\n";
}

GtkAllocation Allocation(GtkWidget *widget) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return allocation;
}

void Show(TForm1 &form) {
    gtk_widget_show(GTK_WIDGET(form.Window()));
}

// Emits the clicked signal directly, so it works on a form that was not shown, and the handlers
// have run when it returns.
void Click(const OwnedWidget &button) {
    gtk_button_clicked(GTK_BUTTON(button.get()));
}

class Unit1Test : public testing::Test {
  protected:
    // Destroys the form while the whole fixture still exists, including the members of derived
    // fixtures, which go before those of this class.
    void TearDown() override { Form.reset(); }

    // The directory is passed with its final slash, because the form puts the file names straight
    // behind it.
    TForm1 &Create() { return CreateIn(Directory.string() + "/"); }
    TForm1 &CreateIn(const std::string &programDirectory) {
        // The abort callback only counts, so a test can see that the program would have ended. The
        // form already in place is destroyed only after the new one is built, so tests that start
        // the program twice reset Form in between.
        Form = std::make_unique<TForm1>(Dialogs, programDirectory, [this] { ++Aborts; });
        return *Form;
    }

    // Delivers a close request as the window manager's close button does.
    bool RequestClose() {
        // The window must be shown first: before that it has no GDK window to put into the event.
        Show(*Form);
        ProcessEvents();
        GtkWidget *window = GTK_WIDGET(Form->Window());
        GdkEvent *event = gdk_event_new(GDK_DELETE);
        // Freeing the event releases its window, so the event takes its own reference.
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
        gtk_main_do_event(event);
        gdk_event_free(event);
        ProcessEvents();
        // A close that went through leaves the window hidden, while a refused one leaves it
        // visible. True therefore means closed.
        return !gtk_widget_get_visible(window);
    }

    // The order matters: Directory is made from Scratch, and Form uses Dialogs, so each is built
    // after what it needs and destroyed before it.
    TempDir Scratch;
    const fs::path Directory{Scratch.Path()};
    FakeDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
    int Aborts = 0;
};

// The two panels of 50 take the top and the bottom, so the grid gets 582 - 100 = 482 pixels from y
// = 50 and the lower panel starts at 532.
TEST_F(Unit1Test, LaysOutTheWindowAtNinetySixDpi) {
    TForm1 &form = Create();
    Show(form);
    ProcessEvents();
    EXPECT_STREQ(gtk_window_get_title(form.Window()), "Haruvest");
    int width = 0;
    int height = 0;
    gtk_window_get_size(form.Window(), &width, &height);
    EXPECT_EQ(width, 691);
    EXPECT_EQ(height, 582);
    EXPECT_EQ(Allocation(form.Panel1.Widget()).height, 50);
    EXPECT_EQ(Allocation(form.Panel2.Widget()).height, 50);
    EXPECT_EQ(Allocation(form.Panel2.Widget()).y, 582 - 50);
    EXPECT_EQ(Allocation(form.StringGrid1.Widget()).y, 50);
    EXPECT_EQ(Allocation(form.StringGrid1.Widget()).height, 582 - 100);
    EXPECT_EQ(form.Panel1.Caption(), "");
    EXPECT_EQ(form.Panel2.Caption(), "合計");

    struct Expected {
        const OwnedWidget *button;
        const char *text;
        const char *hint;
        // Kept apart from the hint because the calculate button has no tooltip but still has a
        // description.
        const char *description; // what a screen reader says of it
        int left;
    };
    const Expected buttons[] = {
        {&form.SaveBtn, "保存", "Dorvanta.csvとして保存", "Dorvanta.csvとして保存", 16},
        {&form.AddBtn, "追加", "一行追加", "一行追加", 112},
        {&form.DelBtn, "削除", "一行削除", "一行削除", 192},
        {&form.CalcBtn, "計算", "", "配当を計算", 304},
        {&form.ImportBtn, "読み込み", "持ち株情報読み込み", "持ち株情報読み込み", 408},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.text);
        GtkWidget *button = b.button->get();
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(button)), b.text);
        // GTK returns null for a button without a tooltip, which is compared as an empty text, and
        // otherwise a string that the caller must free.
        const GFreePtr<char> tooltip(gtk_widget_get_tooltip_text(button));
        EXPECT_EQ(std::string(tooltip ? tooltip.get() : ""), b.hint);
        EXPECT_STREQ(atk_object_get_description(gtk_widget_get_accessible(button)), b.description);
        const GtkAllocation place = Allocation(button);
        EXPECT_EQ(place.x, b.left);
        EXPECT_EQ(place.y, 8);
        EXPECT_EQ(place.width, 75);
        EXPECT_EQ(place.height, 35);
    }
    // Default column width 64 at 96 dpi, before any autosize.
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(3), 64);
    EXPECT_EQ(Dialogs.Owner, form.Window());
}

TEST_F(Unit1Test, ResizingGivesAllTheNewSpaceToTheGrid) {
    TForm1 &form = Create();
    Show(form);
    ProcessEvents();
    gtk_window_resize(form.Window(), 900, 800);
    // The new size takes effect only after further events, so the test waits for the width to
    // arrive before it measures the rest.
    ASSERT_TRUE(WaitUntil([&] { return Allocation(form.Panel2.Widget()).width == 900; }));
    EXPECT_EQ(Allocation(form.Panel1.Widget()).height, 50);
    EXPECT_EQ(Allocation(form.Panel2.Widget()).height, 50);
    EXPECT_EQ(Allocation(form.StringGrid1.Widget()).height, 800 - 100);
    EXPECT_EQ(Allocation(form.Panel2.Widget()).width, 900);
}

TEST_F(Unit1Test, StartsWithCaptionsWhenThereIsNoHoldingsFile) {
    TForm1 &form = Create();
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_EQ(form.Document().Path(), (Directory / "Dorvanta.csv").string());
    EXPECT_EQ(form.Settings().Path(), (Directory / "Haruvest.ini").string());
    // The caption row and four empty rows, the same table that NewTableFile shows as text.
    EXPECT_EQ(form.Table().RowCount(), 5);
    EXPECT_EQ(form.Table().Cells(1, 0), "銘柄No");
    EXPECT_EQ(form.Table().Cells(8, 0), "割合%");
    // With no settings file the default column positions apply; 35 is the index at which
    // BrokerLine puts the dividend.
    EXPECT_EQ(form.Settings().Columns().DividendCol, 35);
}

TEST_F(Unit1Test, LoadsTheHoldingsFileAndFitsTheColumns) {
    WriteBytes(Directory / "Dorvanta.csv",
               ",銘柄No,銘柄\n1,1234,とても長い銘柄の名前がここにある株式会社\n");
    TForm1 &form = Create();
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_EQ(form.Table().RowCount(), 2);
    EXPECT_EQ(form.Table().Cells(2, 1), "とても長い銘柄の名前がここにある株式会社");
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(2),
              form.StringGrid1.MeasureText("とても長い銘柄の名前がここにある株式会社") + 10);
    // A column without any text gets the default width of 64 as its least, plus the margin of 10.
    // The rows in the file have only three fields, so the columns behind them are empty.
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(8), 64 + 10);
}

TEST_F(Unit1Test, SettingsThatCannotBeReadLeaveTheLoadedColumnsFitted) {
    // A directory under the settings file's name makes reading the settings fail. The one error is
    // shown, but the holdings are still loaded and their columns fitted.
    fs::create_directory(Directory / "Haruvest.ini");
    const std::string name = "とても長い銘柄の名前がここにある株式会社";
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No,銘柄\n1,1234," + name + "\n");
    TForm1 &form = Create();
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(form.Table().Cells(2, 1), name);
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(2),
              form.StringGrid1.MeasureText(name) + 10);
}

TEST_F(Unit1Test, AFontThatDrawsDigitsApartHasTheColumnsFittedToEachTextOnceShown) {
    // This font draws the one narrower than the other digits, so the zeros
    // below are wider than the ones above them.
    const WidgetFont font("Noto Serif CJK JP 10");
    // Both texts have 40 digits. Taken as equally wide digits they would measure the same, and the
    // narrower ones, which come first, could decide the width.
    const std::string ones(40, '1');
    const std::string zeros(40, '0');
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No\n1," + ones + "\n2," + zeros + "\n");
    TForm1 &form = Create();
    Show(form);
    const int fitted = form.StringGrid1.MeasureText(zeros) + 10;
    // The final width comes only after the form is shown and events have run, so it is waited for.
    EXPECT_TRUE(WaitUntil([&] { return form.StringGrid1.ColumnWidths().ColWidths(1) == fitted; }))
        << form.StringGrid1.ColumnWidths().ColWidths(1) << " instead of " << fitted;
    // Makes sure that the font does draw its digits apart; with any other font the test would show
    // nothing.
    ASSERT_FALSE(form.StringGrid1.DigitsDrawnAlike());
    ASSERT_LT(form.StringGrid1.MeasureText(ones), form.StringGrid1.MeasureText(zeros));
    // Fitted once: a longer text typed afterwards leaves the width alone.
    form.Table().SetCell(1, 2, std::string(60, '0'));
    ProcessEvents();
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(1), fitted);
}

TEST_F(Unit1Test, AnErrorDuringCreationIsShownAndTheWindowStillOpens) {
    // An empty file has no caption row, so loading it fails. The table keeps its five rows but
    // gets no captions, unlike a start without a file.
    WriteBytes(Directory / "Dorvanta.csv", "");
    TForm1 &form = Create();
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(Dialogs.Exceptions[0], std::string("FixedRows can't be > RowCount.") + DialogLines);
    EXPECT_EQ(form.Table().RowCount(), 5);
    EXPECT_EQ(form.Table().Cells(1, 0), "");
    Show(form);
    ProcessEvents();
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(form.Window())));
    // The positions were read before the failing load.
    EXPECT_EQ(form.Settings().Columns().CodeCol, 4);
}

// No file is there yet, so the save asks nothing.
TEST_F(Unit1Test, SaveWritesTheTableBesideTheProgram) {
    TForm1 &form = Create();
    Click(form.SaveBtn);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), NewTableFile);
}

TEST_F(Unit1Test, AFailedSaveIsShownAndTheProgramGoesOn) {
    // A directory of that name is no holdings file at start, and cannot be
    // written over by the save.
    fs::create_directory(Directory / "Dorvanta.csv");
    TForm1 &form = Create();
    // The captions are there, so the start took the directory for a missing file and showed no
    // error.
    EXPECT_EQ(form.Table().Cells(1, 0), "銘柄No");
    Click(form.SaveBtn);
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(Dialogs.Exceptions[0], "Unable to create file \"" +
                                         (Directory / "Dorvanta.csv").string() +
                                         "\": Is a directory." + DialogLines);
    // The dialog was answered with ignore, so the program goes on and the next button works as
    // usual.
    EXPECT_EQ(Aborts, 0);
    Click(form.AddBtn);
    EXPECT_EQ(form.Table().RowCount(), 6);
}

// The same failing save as in the test above, but the answer Abort now calls the callback once.
TEST_F(Unit1Test, AbortInTheExceptionDialogEndsTheProgram) {
    fs::create_directory(Directory / "Dorvanta.csv");
    TForm1 &form = Create();
    Dialogs.ExceptionAnswer = ExceptionChoice::Abort;
    Click(form.SaveBtn);
    EXPECT_EQ(Aborts, 1);
}

TEST_F(Unit1Test, ClosingWritesTheSettingsAndEndsTheWindow) {
    Create();
    EXPECT_TRUE(RequestClose());
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_TRUE(Dialogs.SaveChangesQuestions.empty());
    EXPECT_EQ(ReadBytes(Directory / "Haruvest.ini"), DefaultIni);
    // Nothing was changed, so closing writes the settings and neither asks about the holdings nor
    // creates their file.
    EXPECT_FALSE(fs::exists(Directory / "Dorvanta.csv"));
}

TEST_F(Unit1Test, AFailedCloseKeepsTheWindowOpen) {
    // Nothing can be created in a directory that does not exist.
    const std::string missing = (Directory / "gone").string() + "/";
    CreateIn(missing);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_FALSE(RequestClose());
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(Dialogs.Exceptions[0], "Unable to create file \"" + missing +
                                         "Haruvest.ini\": No such file or directory." +
                                         DialogLines);
    // Every later attempt fails the same way.
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(Dialogs.Exceptions.size(), 2u);
}

TEST_F(Unit1Test, AddInsertsAsManyRowsAsAreSelected) {
    TForm1 &form = Create();
    // Moves to row 2 and then extends to row 3, so two rows are selected and two are added: 5 + 2
    // = 7. The new rows are numbered too, as the last one, row 6, shows.
    form.StringGrid1.MoveCurrent(1, 2, false);
    form.StringGrid1.MoveCurrent(1, 3, true);
    Click(form.AddBtn);
    EXPECT_EQ(form.Table().RowCount(), 7);
    EXPECT_EQ(form.Table().Cells(0, 6), "6");
    EXPECT_EQ(form.StringGrid1.Selection().Rows(), (RowRange{3, 3}));
    EXPECT_TRUE(Dialogs.Confirmations.empty());
}

// After a No neither the rows nor the empty number column change. After a Yes row 1 goes, "second"
// moves up into its place and the rows are numbered.
TEST_F(Unit1Test, DeleteAsksFirstAndDeletesOnlyWhenConfirmed) {
    TForm1 &form = Create();
    form.Table().SetCell(2, 1, "first");
    form.Table().SetCell(2, 2, "second");
    form.StringGrid1.MoveCurrent(1, 1, false);

    Dialogs.ConfirmAnswer = false;
    Click(form.DelBtn);
    EXPECT_EQ(form.Table().RowCount(), 5);
    EXPECT_EQ(form.Table().Cells(2, 1), "first");
    EXPECT_EQ(form.Table().Cells(0, 1), "");

    Dialogs.ConfirmAnswer = true;
    Click(form.DelBtn);
    EXPECT_EQ(form.Table().RowCount(), 4);
    EXPECT_EQ(form.Table().Cells(2, 1), "second");
    EXPECT_EQ(form.Table().Cells(0, 1), "1");
    ASSERT_EQ(Dialogs.Confirmations.size(), 2u);
    EXPECT_EQ(Dialogs.Confirmations[1], "選択行を削除しますか？");
}

// Calls the listeners directly, without the mouse. False with 3 stands for the number cell of row
// 3 and must change nothing, while true with 3 sorts by column 3.
TEST_F(Unit1Test, ACaptionClickSortsAndRenumbersANumberCellClickDoesNothing) {
    TForm1 &form = Create();
    const char *shares[] = {"100", "2000", "50", "7"};
    for (int row = 1; row <= 4; ++row)
        form.Table().SetCell(3, row, shares[row - 1]);

    form.StringGrid1.HeaderClicks().Call(false, 3);
    EXPECT_EQ(form.Table().Cells(3, 1), "100");
    EXPECT_EQ(form.Table().Cells(0, 1), "");

    form.StringGrid1.HeaderClicks().Call(true, 3);
    // Sorted by value, largest first. As texts in descending order these would read 7, 50, 2000,
    // 100.
    const char *sorted[] = {"2000", "100", "50", "7"};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(form.Table().Cells(3, row), sorted[row - 1]);
        EXPECT_EQ(form.Table().Cells(0, row), std::to_string(row));
    }
}

TEST_F(Unit1Test, CalculateShowsTheTotalOnTheBottomLine) {
    TForm1 &form = Create();
    // Leaves just the two rows that are filled below, so no blank row gets into the calculation.
    form.Table().SetRowCount(3);
    SetRow(form.Table(), 1, {"1", "1234", "見本", "100", "2,500", "60", "", "", ""});
    // The price may have a thousands comma and the dividend blanks around it, which are gone
    // afterwards. The dividends are 100 x 60 = 6000 and 200 x 35.5 = 7100, in all 13100. Row 2
    // yields 35.5 / 1234 = 2.88 % and makes up 7100 / 13100 = 54.2 % of the total.
    SetRow(form.Table(), 2, {"2", "5678", "例", "200", "1,234", " 35.5 ", "", "", ""});
    Click(form.CalcBtn);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_EQ(form.Panel2.Caption(), "合計配当金額 = 13,100");
    // The accessible name must change together with the caption, or a screen reader would still
    // read the old line.
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(form.Panel2.Widget())),
                 "合計配当金額 = 13,100");
    EXPECT_EQ(form.Table().Rows(2),
              (TableRow{"2", "5678", "例", "200", "1,234", "35.5", "7100", "2.88", "54.2"}));
}

TEST_F(Unit1Test, ACalculationThatStopsShowsItsOwnMessageAndKeepsTheTotalLine) {
    TForm1 &form = Create();
    form.Table().SetRowCount(3);
    // Row 1 differs from the one that calculated above only in its shares, "1,000" instead of
    // "100".
    SetRow(form.Table(), 1, {"1", "1234", "見本", "1,000", "2,500", "60", "", "", ""});
    Click(form.CalcBtn);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    // "Remove blank rows or anything that is not a number", followed by the dividend of the row
    // where it stopped. It comes as a message of its own and not through the exception dialog.
    EXPECT_EQ(Dialogs.Messages[0], "空白行もしくは数字以外を取り除いてください:60");
    EXPECT_EQ(form.Panel2.Caption(), "合計");
}

TEST_F(Unit1Test, ImportCancelledOnlyFitsTheColumns) {
    TForm1 &form = Create();
    form.Table().SetCell(2, 1, "残る");
    // An empty choice stands for a cancelled dialog.
    Dialogs.ChosenFile.reset();
    Click(form.ImportBtn);
    EXPECT_EQ(form.Table().Cells(2, 1), "残る");
    // Even a cancelled import fits the columns: the empty one goes from 64 to 74.
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(8), 64 + 10);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    ASSERT_EQ(Dialogs.ChooserRuns.size(), 1u);
    // The folder to open in and the file to select, both empty before the first import.
    EXPECT_EQ(Dialogs.ChooserRuns[0], std::make_pair(std::string(), std::string()));
}

TEST_F(Unit1Test, ImportReadsTheChosenFileThroughItsLinks) {
    fs::create_directory(Directory / "exports");
    // The first line is skipped as a header, so two holdings give three rows with the captions.
    // The quoted price "2,500" arrives as 2500.
    WriteBytes(Directory / "exports" / "holdings.csv",
               "header\n" + BrokerLine("7203", "トヨタ自動車", "100", "\"2,500\"", "60") +
                   BrokerLine("9432", "NTT", "1000", "150", "5.2"));
    fs::create_symlink(Directory / "exports" / "holdings.csv", Directory / "link.csv");
    TForm1 &form = Create();
    Dialogs.ChosenFile = (Directory / "link.csv").string();
    Click(form.ImportBtn);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    ASSERT_EQ(form.Table().RowCount(), 3);
    EXPECT_EQ(form.Table().Rows(1),
              (TableRow{"1", "7203", "トヨタ自動車", "100", "2500", "60", "", "", ""}));
    EXPECT_EQ(form.Table().Cells(1, 2), "9432");
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(2),
              std::max(64, form.StringGrid1.MeasureText("トヨタ自動車")) + 10);

    // The scratch directory may itself be reached through a link, so the expected path is resolved
    // as well.
    const std::string resolved = (fs::canonical(Directory) / "exports" / "holdings.csv").string();
    EXPECT_EQ(form.OpenDialog1.FileName, resolved);
    EXPECT_EQ(form.OpenDialog1.InitialDir, (fs::canonical(Directory) / "exports").string() + "/");

    // The next run opens where the last file was, with it selected.
    Dialogs.ChosenFile.reset();
    Click(form.ImportBtn);
    ASSERT_EQ(Dialogs.ChooserRuns.size(), 2u);
    EXPECT_EQ(Dialogs.ChooserRuns[1].first, form.OpenDialog1.InitialDir);
    EXPECT_EQ(Dialogs.ChooserRuns[1].second, resolved);
    EXPECT_EQ(form.Table().RowCount(), 3);
}

// The second data line has ten fields, 0 to 9, so reading the price at index 10 fails. The line
// before it was good, yet none of it may show in the table: an import is taken over as a whole or
// not at all.
TEST_F(Unit1Test, AFailedImportIsShownAndLeavesTheTableAndTheWidthsAlone) {
    WriteBytes(
        Directory / "short.csv",
        "header\n" +
            BrokerLine("7203", "とても長い銘柄の名前がここにある株式会社", "100", "2500", "60") +
            "1,2,3,4,5,6,7,8,9,10\n");
    TForm1 &form = Create();
    form.Table().SetCell(2, 3, "残る");
    form.StringGrid1.MoveCurrent(4, 2, false);
    form.StringGrid1.MoveCurrent(4, 4, true);
    Dialogs.ChosenFile = (Directory / "short.csv").string();
    Click(form.ImportBtn);
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(Dialogs.Exceptions[0], std::string("List index (10) out of bounds.") + DialogLines);
    EXPECT_EQ(form.Table().RowCount(), 5);
    EXPECT_EQ(form.Table().Cells(1, 1), "");
    EXPECT_EQ(form.Table().Cells(0, 1), "");
    EXPECT_EQ(form.Table().Cells(2, 3), "残る");
    EXPECT_EQ(form.StringGrid1.Selection().Row(), 4);
    EXPECT_EQ(form.StringGrid1.Selection().Rows(), (RowRange{2, 4}));
    // Still 64 and not 74: a failed import does not fit the columns, while a cancelled one does.
    EXPECT_EQ(form.StringGrid1.ColumnWidths().ColWidths(2), 64);
}

TEST_F(Unit1Test, ASaveOverAHoldingsFileThatWasNotLoadedAsksFirst) {
    const std::string holdings = ",銘柄No\n1,1234\n";
    WriteBytes(Directory / "Dorvanta.csv", holdings);
    {
        // Another copy of the program in the middle of its save.
        HeldLock lock((Directory / "Dorvanta.csv").string());
        Create();
    }
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);

    Dialogs.DefaultNoAnswer = false;
    Click(Form->SaveBtn);
    ASSERT_EQ(Dialogs.DefaultNoConfirmations.size(), 1u);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations[0], OverwriteQuestion);
    // A No leaves the other contents as they were, to the byte.
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), holdings);

    Dialogs.DefaultNoAnswer = true;
    Click(Form->SaveBtn);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations.size(), 2u);
    // Five lines without captions: after the failed load the table was empty, and that is what the
    // confirmed save writes.
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"),
              ",,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n");

    // The file is now the table's own.
    Form->Table().SetCell(2, 1, "後");
    // A save the user agreed to makes the file the table's own, so the next one must not ask
    // again. The count stays at 2.
    Click(Form->SaveBtn);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations.size(), 2u);
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"),
              ",,,,,,,,\n,,後,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n");
    EXPECT_EQ(Dialogs.Exceptions.size(), 1u);
}

TEST_F(Unit1Test, ASaveOverAnEmptyOrLoadedFileAsksNothing) {
    // Loading an empty file fails as well, but there is nothing in it to lose, so the save goes
    // ahead without a question.
    WriteBytes(Directory / "Dorvanta.csv", "");
    Create();
    Click(Form->SaveBtn);
    // The first form has to be gone before the file is replaced and a second one starts on it.
    Form.reset();
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No\n");
    Create();
    Click(Form->SaveBtn);
    EXPECT_TRUE(Dialogs.DefaultNoConfirmations.empty());
    // A line with two fields is written back with all nine, so eight commas.
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), ",銘柄No,,,,,,,\n");
}

// One answer to the question about unsaved changes, with what must follow: whether the window
// closes and whether the edit reaches the file.
struct CloseAnswerCase {
    std::string Name;
    SaveChangesChoice Answer;
    bool Closes;
    bool SavesTheEdit;
};

// Found by GoogleTest, which then prints the case's name when a test fails.
void PrintTo(const CloseAnswerCase &c, std::ostream *out) {
    *out << c.Name;
}

class Unit1CloseWithChanges : public Unit1Test,
                              public testing::WithParamInterface<CloseAnswerCase> {};

TEST_P(Unit1CloseWithChanges, AsksWhetherToSave) {
    // Written with all nine fields, the form a save produces, so the saved text differs from this
    // one only in the edited name.
    const std::string holdings = ",銘柄No,銘柄,,,,,,\n1,1234,見本,,,,,,\n";
    WriteBytes(Directory / "Dorvanta.csv", holdings);
    TForm1 &form = Create();
    form.Table().SetCell(2, 1, "変更");
    Dialogs.SaveChangesAnswer = GetParam().Answer;
    EXPECT_EQ(RequestClose(), GetParam().Closes);
    ASSERT_EQ(Dialogs.SaveChangesQuestions.size(), 1u);
    EXPECT_EQ(Dialogs.SaveChangesQuestions[0], UnsavedChangesQuestion);
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"),
              GetParam().SavesTheEdit ? ",銘柄No,銘柄,,,,,,\n1,1234,変更,,,,,,\n" : holdings);
    // The settings are written only by a close that goes through.
    EXPECT_EQ(fs::exists(Directory / "Haruvest.ini"), GetParam().Closes);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_TRUE(Dialogs.DefaultNoConfirmations.empty());
}

// Save writes and closes, DontSave closes and leaves the file as it was, and Cancel does neither.
INSTANTIATE_TEST_SUITE_P(
    Answers, Unit1CloseWithChanges,
    testing::Values(CloseAnswerCase{"Save", SaveChangesChoice::Save, true, true},
                    CloseAnswerCase{"DontSave", SaveChangesChoice::DontSave, true, false},
                    CloseAnswerCase{"Cancel", SaveChangesChoice::Cancel, false, false}),
    ByCaseName);

// In a file as a save writes it; elsewhere an edit undone may still count.
TEST_F(Unit1Test, ACloseAfterAnEditUndoneByHandAsksNothing) {
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No,,,,,,,\n1,1234,,,,,,,\n");
    TForm1 &form = Create();
    // The second write restores the loaded text. No question may come, so what counts is the
    // contents and not the fact that a cell was set.
    form.Table().SetCell(1, 1, "9999");
    form.Table().SetCell(1, 1, "1234");
    EXPECT_TRUE(RequestClose());
    EXPECT_TRUE(Dialogs.SaveChangesQuestions.empty());
}

// The added row is a change, but the save has brought file and table together again.
TEST_F(Unit1Test, ACloseAfterASaveAsksNothing) {
    TForm1 &form = Create();
    Click(form.AddBtn);
    Click(form.SaveBtn);
    EXPECT_TRUE(RequestClose());
    EXPECT_TRUE(Dialogs.SaveChangesQuestions.empty());
}

TEST_F(Unit1Test, AFailedSaveAtCloseIsShownAndKeepsTheWindow) {
    // The directory in the file's place makes the save fail. A close that was to save must then
    // stop, before it writes the settings.
    fs::create_directory(Directory / "Dorvanta.csv");
    TForm1 &form = Create();
    form.Table().SetCell(2, 1, "変更");
    Dialogs.SaveChangesAnswer = SaveChangesChoice::Save;
    EXPECT_FALSE(RequestClose());
    ASSERT_EQ(Dialogs.Exceptions.size(), 1u);
    EXPECT_EQ(Dialogs.Exceptions[0], "Unable to create file \"" +
                                         (Directory / "Dorvanta.csv").string() +
                                         "\": Is a directory." + DialogLines);
    EXPECT_FALSE(fs::exists(Directory / "Haruvest.ini"));
    EXPECT_EQ(Aborts, 0);

    // Abort in the exception dialog still ends the program at once.
    Dialogs.ExceptionAnswer = ExceptionChoice::Abort;
    // The result is not looked at: in this fixture the abort callback only counts, where in the
    // program it would end it.
    RequestClose();
    EXPECT_EQ(Aborts, 1);
}

TEST_F(Unit1Test, ASaveAtCloseOverAFileThatWasNotLoadedAsksFirst) {
    const std::string holdings = ",銘柄No\n1,1234\n";
    WriteBytes(Directory / "Dorvanta.csv", holdings);
    {
        HeldLock lock((Directory / "Dorvanta.csv").string());
        // Created while the lock is held, so the file exists but was not loaded.
        Create();
    }
    Form->Table().SetCell(2, 1, "新");
    Dialogs.SaveChangesAnswer = SaveChangesChoice::Save;

    // The close asks twice, first whether to save and then whether to overwrite. No to the second
    // question stops the whole close, so neither file is written.
    Dialogs.DefaultNoAnswer = false;
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), holdings);
    EXPECT_FALSE(fs::exists(Directory / "Haruvest.ini"));

    Dialogs.DefaultNoAnswer = true;
    EXPECT_TRUE(RequestClose());
    // The second attempt starts over and asks again, which makes two questions in all.
    EXPECT_EQ(Dialogs.DefaultNoConfirmations.size(), 2u);
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"),
              ",,,,,,,,\n,,新,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n");
    EXPECT_EQ(ReadBytes(Directory / "Haruvest.ini"), DefaultIni);
}

// Another program (a second window, an editor) writes the holdings file
// after this window loaded it: a save asks before overwriting that.
TEST_F(Unit1Test, ASaveOverAFileChangedElsewhereAsksFirst) {
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No\n1,1234\n");
    TForm1 &form = Create();
    form.Table().SetCell(1, 1, "mine");
    const std::string theirs = ",銘柄No\n1,1234\n2,5678\n";
    // The other program writes a new file and renames it over the old one, so the name now leads
    // to a different file and not just to new bytes in the same one.
    WriteBytes(Directory / "Dorvanta.csv.new", theirs);
    fs::rename(Directory / "Dorvanta.csv.new", Directory / "Dorvanta.csv");

    Dialogs.DefaultNoAnswer = false;
    Click(form.SaveBtn);
    ASSERT_EQ(Dialogs.DefaultNoConfirmations.size(), 1u);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations[0], ChangedElsewhereQuestion);
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), theirs);

    Dialogs.DefaultNoAnswer = true;
    Click(form.SaveBtn);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations.size(), 2u);
    // After a Yes this window's table replaces the file completely. The row with 5678 that the
    // other program added is not merged in.
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), ",銘柄No,,,,,,,\n1,mine,,,,,,,\n");

    // Overwritten, the file is this window's again.
    Click(form.SaveBtn);
    EXPECT_EQ(Dialogs.DefaultNoConfirmations.size(), 2u);
    EXPECT_TRUE(Dialogs.Exceptions.empty());
}

// There was no file at the start, so here the other program created it. The question is the one
// about a change elsewhere, not the one about a failed load.
TEST_F(Unit1Test, ASaveAtCloseOverAFileChangedElsewhereAsksFirstAndNoKeepsTheWindow) {
    Create();
    Form->Table().SetCell(2, 1, "新");
    const std::string theirs = ",銘柄No\n1,other window\n";
    WriteBytes(Directory / "Dorvanta.csv", theirs);
    Dialogs.SaveChangesAnswer = SaveChangesChoice::Save;

    Dialogs.DefaultNoAnswer = false;
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(Dialogs.DefaultNoConfirmations, std::vector<std::string>{ChangedElsewhereQuestion});
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), theirs);
    // After a No the edit is still in the table, so the user can close again and decide otherwise.
    EXPECT_EQ(Form->Table().Cells(2, 1), "新");
    EXPECT_FALSE(fs::exists(Directory / "Haruvest.ini"));

    Dialogs.DefaultNoAnswer = true;
    EXPECT_TRUE(RequestClose());
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"),
              ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
              ",,新,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n");
}

// Feeds the whole text in one go, to get the value the note about an unfinished save holds for a
// text.
TextFingerprintValue FingerprintOf(const std::string &bytes) {
    TextFingerprint fingerprint;
    fingerprint.Update(bytes);
    return fingerprint.Value();
}

// A write in place stopped part-way by a kill or a power cut leaves the file
// cut off and its note in backup/. The next start says so, names the version
// that holds the complete earlier table, and loads it only when the user
// agrees; the file itself stays as it is until the next save, which asks
// nothing about another program.
class Unit1UnfinishedSave : public Unit1Test, public testing::WithParamInterface<bool> {
  protected:
    // Lays out what a broken-off save leaves: the file, the earlier table in backup/, and the note
    // with that table's name and the fingerprints of the earlier and the intended text. An
    // existing backup folder is no error, so it can be called again in the same directory.
    void LeaveTornSave(const std::string &inFile) {
        WriteBytes(Directory / "Dorvanta.csv", inFile);
        fs::create_directory(Directory / "backup");
        WriteBytes(Directory / "backup" / "Dorvanta-20270104-021500.csv", Complete);
        ASSERT_TRUE(
            WriteUnfinishedSave(Note.string(), {"Dorvanta-20270104-021500.csv",
                                                FingerprintOf(Complete), FingerprintOf(Written)}));
    }

    const std::string Complete =
        ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
        "1,1234,見本,100,2500,60,,,\n2,5678,例,200,1234,35,,,\n";
    const std::string Written = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
                                "1,1234,見本,100,2500,60,,,\n2,9999,例,200,1234,35,,,\n";
    // The last line has 26 bytes, the Japanese character taking three of them. Without the final
    // 20 it ends as "2,9999", so the cut table still has its second holding but only the code of
    // it.
    const std::string Torn = Written.substr(0, Written.size() - 20);
    const fs::path Note = Directory / "backup" / ".Dorvanta.csv.unfinished";
};

TEST_P(Unit1UnfinishedSave, TheStartOffersTheCompleteEarlierTable) {
    const bool accepted = GetParam();
    LeaveTornSave(Torn);
    Dialogs.ConfirmAnswer = accepted;
    TForm1 &form = Create();
    // "The last save did not finish, so the table in Dorvanta.csv may be cut off. The table from
    // before it is kept in backup/Dorvanta-20270104-021500.csv. Load it?"
    EXPECT_EQ(
        Dialogs.Confirmations,
        std::vector<std::string>{
            "前回の保存が終わらなかったため、Dorvanta.csvの表は途中で切れているおそれがあります。"
            "保存前の表がbackup/Dorvanta-20270104-021500.csvに残っています。"
            "その表を読み込みますか？"});
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), Torn) << "replaced without a word";
    EXPECT_EQ(form.Table().RowCount(), accepted ? 3 : 3);
    // The code tells the two apart: 5678 is in the earlier table, 9999 in the one whose save broke
    // off.
    EXPECT_EQ(form.Table().Cells(1, 2), accepted ? "5678" : "9999");
    // The earlier table differs from the file on disk, so it counts as unsaved. The cut table is
    // what the file holds and does not.
    EXPECT_EQ(form.Document().HasUnsavedChanges(), accepted);

    Click(form.SaveBtn);
    EXPECT_TRUE(Dialogs.DefaultNoConfirmations.empty());
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    EXPECT_FALSE(fs::exists(Note)) << "a whole text is in place";
    // A second start must find nothing to ask about, because the save removed the note.
    Form.reset();
    Dialogs.Confirmations.clear();
    Create();
    EXPECT_TRUE(Dialogs.Confirmations.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, Unit1UnfinishedSave, testing::Bool(),
                         [](const auto &info) { return info.param ? "Load" : "KeepTheFile"; });

// Killed right before the write began or right after it ended: the file is
// whole, nothing is asked and the note goes.
TEST_F(Unit1UnfinishedSave, AWholeFileAsksNothing) {
    // This test takes no parameter and so must not call GetParam, although its fixture allows it.
    // Each of the two texts matches a fingerprint in the note, which shows that the file is whole.
    for (const std::string *inFile : {&Complete, &Written}) {
        LeaveTornSave(*inFile);
        Dialogs.Confirmations.clear();
        Create();
        EXPECT_TRUE(Dialogs.Confirmations.empty());
        EXPECT_FALSE(fs::exists(Note));
        Form.reset();
    }
}

// With the file gone there is nothing to overwrite, so no question is asked although the file did
// change since it was loaded.
TEST_F(Unit1Test, ASaveOverAFileDeletedElsewhereSimplyWrites) {
    WriteBytes(Directory / "Dorvanta.csv", ",銘柄No\n");
    TForm1 &form = Create();
    fs::remove(Directory / "Dorvanta.csv");
    Click(form.SaveBtn);
    EXPECT_TRUE(Dialogs.DefaultNoConfirmations.empty());
    EXPECT_EQ(ReadBytes(Directory / "Dorvanta.csv"), ",銘柄No,,,,,,,\n");
}

TEST_F(Unit1Test, AnErrorLeavingAGridHandlerIsShownAndTheWindowGoesOn) {
    TForm1 &form = Create();
    Show(form);
    ProcessEvents();
    const ListenerToken failing = form.StringGrid1.HeaderClicks().Add(
        [](bool, int) { throw std::runtime_error("Caption click failed"); });
    const GridGeometry &geometry = form.StringGrid1.Geometry();
    // Five pixels into column 3 and halfway down the first row, which is its caption.
    SendClick(form.StringGrid1.Canvas(), geometry.ColLeft(3) + 5, geometry.RowHeight() / 2);
    // No error yet: the grid reports a header click only after the release was handled, so the
    // listener throws during the ProcessEvents that follows.
    EXPECT_TRUE(Dialogs.Exceptions.empty());
    ProcessEvents();
    EXPECT_EQ(Dialogs.Exceptions,
              std::vector<std::string>{std::string("Caption click failed.") + DialogLines});
    Click(form.AddBtn);
    EXPECT_EQ(form.Table().RowCount(), 6);
}

TEST_F(Unit1Test, AnErrorLeavingAnyOtherHandlerIsShownAndAbortEndsTheProgram) {
    TForm1 &form = Create();
    Show(form);
    ProcessEvents();
    // Connected after the window's own handler, which has run by then.
    struct FailingHandler {
        void OnClicked() { throw std::runtime_error("Add failed"); }
    } failing;
    const SignalConnection failure =
        ConnectSignal<&FailingHandler::OnClicked>(form.AddBtn.get(), "clicked", &failing);
    Click(form.AddBtn);
    ProcessEvents();
    EXPECT_EQ(Dialogs.Exceptions,
              std::vector<std::string>{std::string("Add failed.") + DialogLines});
    // The form's own handler had already added the row when this one threw, and that row stays.
    EXPECT_EQ(form.Table().RowCount(), 6);
    EXPECT_EQ(Aborts, 0);
    // The same error again, now answered with Abort: it is shown once more and the callback runs
    // once.
    Dialogs.ExceptionAnswer = ExceptionChoice::Abort;
    Click(form.AddBtn);
    ProcessEvents();
    EXPECT_EQ(Dialogs.Exceptions.size(), 2u);
    EXPECT_EQ(Aborts, 1);
}

} // namespace
