#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "table/HoldingsTable.h"
#include "ui/grid/CellEditor.h"
#include "ui/grid/GridAccessible.h"
#include "ui/grid/GridCanvas.h"
#include "ui/grid/GridColumnWidths.h"
#include "ui/grid/GridFrame.h"
#include "ui/grid/GridGeometry.h"
#include "ui/grid/GridInputMethod.h"
#include "ui/grid/GridKeyboard.h"
#include "ui/grid/GridPainter.h"
#include "ui/grid/GridPointer.h"
#include "ui/grid/GridScrolling.h"
#include "ui/grid/GridSelection.h"
#include "ui/grid/GridTextMeasure.h"
#include "ui/gtk/ErrorHandOff.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/MainLoopSource.h"
#include "ui/gtk/Signal.h"

// The editable grid that shows the holdings table. It draws only the visible
// cells, so its cost follows the window's size, not the table's.
class TStringGrid {
  public:
    // Columns start defaultColWidth pixels wide.
    explicit TStringGrid(HoldingsTable &table, int defaultColWidth = 64);
    ~TStringGrid();
    TStringGrid(const TStringGrid &) = delete;
    TStringGrid &operator=(const TStringGrid &) = delete;

    // The grid with its scroll bars, to be put into a window.
    GtkWidget *Widget() const { return frame_.Widget(); }
    // Told of a caption click (IsColumn true, Index the column, 0 for the
    // corner) and of a click on a number cell without a drag (false, the row),
    // from the main loop once the release handler has returned.
    Listeners<bool, int> &HeaderClicks() { return headerClicks_; }
    // Reported from the main loop for an error that left one of the grid's
    // handlers; the grid goes on with its data as the error left them.
    [[nodiscard]] ListenerToken OnFailure(ErrorHandOff::Listener listener) {
        return failures_.OnFailure(std::move(listener));
    }

    // Call after a routine changed the table (rows or cells) or the column
    // widths. The current cell stays valid for the table's new row count.
    void TableChanged();
    // The current cell and the selected rows, which the routines that
    // change rows are handed.
    const GridSelection &Selection() const { return selection_; }
    // Moves the current cell as the keys and the pointer do; with extend the
    // selection runs from its anchor to the new row.
    void MoveCurrent(int col, int row, bool extend);
    // The selection becomes the current row alone, as after adding or
    // deleting rows.
    void SelectCurrentCell();
    // The column widths, which a fit sets.
    GridColumnWidths &ColumnWidths() { return columnWidths_; }
    const GridColumnWidths &ColumnWidths() const { return columnWidths_; }
    // Ends the editing of a cell, keeping what was typed: what an input
    // method composes, on the grid or in the open editor, goes in committed.
    void CloseEditor();
    // Width in pixels of a text in the grid's font, as a cell shows it.
    int MeasureText(std::string_view text) const { return measure_.TextWidth(text); }
    // Bounds of that width found without laying the text out.
    WidthBounds TextBounds(std::string_view text) const { return measure_.TextBounds(text); }
    TextWidthBounds WidthBoundsOfTexts() const {
        return {[this](std::string_view text) { return measure_.TextBounds(text); },
                [this] { return measure_.BoundsSameForDigits(); }};
    }
    // Whether the grid's font draws every digit with one width, and whether
    // it composes texts as the bounds sum them; a few cases of both checks
    // at a time, and whether both are known.
    bool DigitsDrawnAlike() const { return measure_.DigitsDrawnAlike(); }
    bool BoundsHold() const { return measure_.BoundsHold(); }
    bool StepFontChecks() const { return measure_.StepFontChecks(); }

    // The widget that draws the cells and takes the keyboard focus.
    GtkWidget *Canvas() const { return canvas_.Widget(); }
    bool IsEditing() const { return editor_.IsOpen(); }
    // Where the cells are on the canvas, with the current scroll position.
    const GridGeometry &Geometry() const { return geometry_; }

  private:
    // Every handler is connected through this: an error leaving it ends the
    // gesture under way and is reported instead of reaching GTK, which then
    // hears FailureAnswer.
    template <auto Handler, bool FailureAnswer = false>
    SignalConnection Connect(gpointer instance, const char *signal,
                             SignalStage stage = SignalStage::BeforeClass) {
        return ConnectSignal<Handler, FailureAnswer, &TStringGrid::HandlerFailed>(instance, signal,
                                                                                  this, stage);
    }
    // The same guard for what the grid hears through a listener of its own.
    template <typename Body> void Guarded(Body &&body) noexcept {
        try {
            body();
        } catch (...) {
            HandlerFailed();
        }
    }
    // Call only inside a catch block.
    void HandlerFailed() noexcept;

    // Layout and scrolling.
    void UpdateGeometry();
    void ScrollBy(int dx, int dy);
    void ScrollToCurrentCell();
    // The editor and the input method's cursor follow a new scroll position.
    void ShowScrollPosition();
    void PlaceEditor();
    // Tells the input method where the current cell is, for its candidate list.
    void PlaceInputCursor();
    void OpenEditor(EditStart start);
    // Opens the editor emptied, for the key that started it.
    void OpenEditorForTyping();
    bool OnExpose(GdkEventExpose *event);
    void OnCanvasAllocate(GtkAllocation *allocation);
    void OnStyleChanged(GtkStyle *previous);
    void OnScrolled();

    // Pointer: each event goes to the gestures, whose intent the grid carries out.
    bool OnButtonPress(GdkEventButton *event);
    bool OnMotion(GdkEventMotion *event);
    bool OnButtonRelease(GdkEventButton *event);
    bool OnScroll(GdkEventScroll *event);
    bool OnAutoScrollTick();
    void Carry(const PointerIntent &intent);
    bool ReportHeaderClick();

    // Keyboard: each key press goes to the keyboard rules, whose intent the
    // grid carries out; Carry says whether the key stops there.
    bool OnKeyPress(GdkEventKey *event);
    bool OnKeyRelease(GdkEventKey *event);
    bool OnEditorKeyPress(GdkEventKey *event);
    KeyRows KeyRowsNow() const;
    bool Carry(const KeyIntent &intent);
    bool OnEditorFocusOut(GdkEventFocus *event);
    // The widget that has the focus within the grid's window, if any.
    GtkWidget *WindowFocus() const;
    bool OnFocusIn(GdkEventFocus *event);
    bool OnFocusOut(GdkEventFocus *event);

    // Input method.
    bool BeforeEditorFocusOut(GdkEventFocus *event);
    void OnInputCommit(const std::string &text);
    void OnCompositionChanged();
    void CommitComposition();

    HoldingsTable &table_;
    GridSelection selection_;
    GridColumnWidths columnWidths_;
    ErrorHandOff failures_;
    RecurringHandlerGuard paintGuard_{failures_};
    GridGeometry geometry_;
    GridFrame frame_;
    GridCanvas canvas_;
    GridTextMeasure measure_;
    GridScrolling scrolling_;
    GridPainter painter_;
    CellEditor editor_;
    GridInputMethod inputMethod_;
    // While a composition is being ended: its text goes straight into the
    // cell instead of opening the editor.
    bool endingComposition_ = false;
    // After the editor and the canvas, which it watches.
    GridAccessible accessible_;
    GridPointer pointer_;
    MainLoopSource autoScroll_;
    // The current cell as it was last scrolled into view.
    CellPos shownCell_;
    struct EditorPlace {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        bool operator==(const EditorPlace &) const = default;
    };
    EditorPlace editorPlace_;
    Listeners<bool, int> headerClicks_;
    HeaderClick pendingClick_;
    MainLoopSource clickReport_;
    // Last, so that they are disconnected before anything they call goes.
    std::vector<ListenerToken> listening_;
    std::vector<SignalConnection> connections_;
};
