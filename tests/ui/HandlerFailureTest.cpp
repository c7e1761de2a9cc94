// Errors inside signal handlers: they never reach GTK, whose C callers cannot
// take them, and they are handed on from the main loop.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestWindow.h"
#include "ui/gtk/ErrorHandOff.h"

namespace {

// Runs what is pending, idle work included, and returns without waiting for more.
void RunMainLoop() {
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

class ErrorHandOffTest : public ::testing::Test {
  protected:
    ErrorHandOffTest()
        : heard(report.OnFailure([this](const std::string &m) { messages.push_back(m); })) {}

    // Takes any type, even an int, and reports from inside the catch block, where the error is
    // still the current one.
    template <typename Failure> void Fail(Failure failure) {
        try {
            throw failure;
        } catch (...) {
            report.ReportCurrentError();
        }
    }

    // The order matters: heard is made from report, and it is destroyed first, before the messages
    // its function writes to.
    ErrorHandOff report;
    std::vector<std::string> messages;
    ListenerToken heard;
};

TEST_F(ErrorHandOffTest, AnErrorIsHandedOnFromTheMainLoopAfterItsHandler) {
    Fail(std::runtime_error("first"));
    EXPECT_TRUE(messages.empty());
    RunMainLoop();
    EXPECT_EQ(messages, std::vector<std::string>{"first"});
    Fail(std::out_of_range("second"));
    RunMainLoop();
    EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ErrorHandOffTest, ErrorsWhileOneWaitsAreDropped) {
    Fail(std::runtime_error("first"));
    // The main loop has not run since the first error, so that one still waits and this one is
    // dropped.
    Fail(std::runtime_error("again"));
    RunMainLoop();
    EXPECT_EQ(messages, std::vector<std::string>{"first"});
}

TEST_F(ErrorHandOffTest, ErrorsWhileOneIsShownAreDropped) {
    // Runs a nested main loop, as a modal dialog does. An error handed on from there would call
    // this listener again, and each round would raise another.
    const ListenerToken showing = report.OnFailure([this](const std::string &) {
        Fail(std::runtime_error("during the dialog"));
        RunMainLoop();
    });
    Fail(std::runtime_error("first"));
    RunMainLoop();
    EXPECT_EQ(messages, std::vector<std::string>{"first"});
}

TEST_F(ErrorHandOffTest, AnErrorOfNoStandardKindIsReportedAsUnknown) {
    Fail(42);
    RunMainLoop();
    EXPECT_EQ(messages, std::vector<std::string>{"Unknown exception"});
}

TEST_F(ErrorHandOffTest, ARecurringFailureIsReportedOnceUntilItsHandlerSucceeds) {
    // The loop is drained after each run, so no report is waiting when the next failure comes: it
    // is the guard that keeps the second and third quiet. One run without an error makes the next
    // failure count as new.
    RecurringHandlerGuard guard(report);
    const auto failing = [] { throw std::runtime_error("paint"); };
    for (int run = 0; run < 3; ++run) {
        guard.Run(failing);
        RunMainLoop();
    }
    EXPECT_EQ(messages, std::vector<std::string>{"paint"});
    guard.Run([] {});
    guard.Run(failing);
    RunMainLoop();
    EXPECT_EQ(messages, (std::vector<std::string>{"paint", "paint"}));
}

TEST(GridHandlerFailureTest, AnErrorInAHandlerIsReportedAndTheGridGoesOn) {
    HoldingsTable table;
    table.SetRowCount(6);
    GridTestWindow window(table);
    std::vector<std::string> failures;
    const ListenerToken reported =
        window.Grid.OnFailure([&](const std::string &m) { failures.push_back(m); });
    // The caption click is reported from within the button's release handler.
    const ListenerToken failing = window.Grid.HeaderClicks().Add(
        [](bool, int) { throw std::runtime_error("header click failed"); });
    // Row 0 is the caption, so this click sets off the failing listener.
    window.ClickCell(3, 0);
    window.Settle();
    EXPECT_EQ(failures, std::vector<std::string>{"header click failed"});
    // The failing listener is still connected, but cell clicks do not reach it. Selecting a cell
    // and dragging from row 2 to row 3 must work as before.
    window.ClickCell(2, 4);
    EXPECT_EQ(window.Grid.Selection().Row(), 4);
    window.Press(window.CellX(2), window.CellY(2));
    window.Motion(window.CellX(2), window.CellY(3));
    window.Release(window.CellX(2), window.CellY(3));
    EXPECT_EQ(window.Grid.Selection().Rows(), (RowRange{2, 3}));
}

} // namespace
