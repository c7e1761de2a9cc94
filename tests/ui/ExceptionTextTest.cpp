/*
 * Checks the text and path rules behind the window's dialogs: the wording of an exception, the
 * title taken from the executable, and the file and folder the open dialog remembers. Three tests
 * run through pairs of input and expected output. The last drives TOpenDialog through FakeDialogs,
 * which answers in place of a file chooser and records what it was offered.
 */
#include "ui/ExceptionText.h"

#include <gtest/gtest.h>

#include "FakeDialogs.h"
#include "files/FilePath.h"
#include "ui/OpenDialog.h"

namespace {

TEST(ExceptionTextTest, AddsAFullStopOnlyWhereItIsMissing) {
    const std::string lines =
        "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
    // Nothing but a full stop counts as an ending: a bang still gets one added, and an empty
    // message becomes a lone stop.
    const std::pair<std::string, std::string> cases[] = {
        {"Stream write error", "Stream write error."},
        {"List index (35) out of bounds", "List index (35) out of bounds."},
        {"Ends with a stop.", "Ends with a stop."},
        {"", "."},
        {"Ends with a bang!", "Ends with a bang!."},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(ExceptionDialogText(message), shown + lines) << message;
}

TEST(ExceptionTextTest, TitleIsTheExecutableNameAlone) {
    // Without a path the title comes from the running program, so this fails if the test binary is
    // renamed.
    EXPECT_EQ(ExecutableTitle(), "haruvest_window_tests");
    // Just the last extension goes, and dots in folder names do not matter. A name that begins
    // with its sole dot stays whole, as nothing would be left of it.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/haruvest/haruvest", "haruvest"},
        {"/opt/haruvest/haruvest.bin", "haruvest"},
        {"/opt/a.b/run.me.now", "run.me"},
        {"/opt/.hidden", ".hidden"},
        {"haruvest", "haruvest"},
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(ExecutableTitle(path), title) << path;
}

TEST(OpenDialogTest, DirectoryOfAPathKeepsItsLastSeparator) {
    // Slash and backslash both separate, and the last of either kind ends the folder.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/user/holdings.csv", "/home/user/"},
        {"/holdings.csv", "/"},
        {"C:\\exports\\holdings.csv", "C:\\exports\\"},
        {"/a\\b/c", "/a\\b/"},
        {"holdings.csv", ""},
    };
    for (const auto &[path, dir] : cases)
        EXPECT_EQ(ExtractFileDir(path), dir) << path;
}

TEST(OpenDialogTest, RemembersTheLastConfirmedFile) {
    FakeDialogs dialogs;
    TOpenDialog dialog(dialogs);

    // ChosenFile is still empty, which stands for a cancelled chooser.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "");
    EXPECT_EQ(dialog.InitialDir, "");

    // A path that cannot be resolved is kept as chosen.
    dialogs.ChosenFile = "/no/such/dir/export.csv";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/no/such/dir/export.csv");
    EXPECT_EQ(dialog.InitialDir, "/no/such/dir/");

    // Cancelling after a choice must keep that choice, and this third run must have been offered
    // it.
    dialogs.ChosenFile.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "/no/such/dir/export.csv");
    ASSERT_EQ(dialogs.ChooserRuns.size(), 3u);
    EXPECT_EQ(dialogs.ChooserRuns[2],
              std::make_pair(std::string("/no/such/dir/"), std::string("/no/such/dir/export.csv")));
}

} // namespace
