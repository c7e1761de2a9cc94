#pragma once

#include <string>
#include <vector>

#include <gtkmm.h>

#include "table/HoldingsTable.h"
#include "ui/grid/CellEditor.h"
#include "ui/grid/FailureReport.h"
#include "ui/grid/GridAccessible.h"
#include "ui/grid/GridCanvas.h"
#include "ui/grid/GridGeometry.h"
#include "ui/grid/GridInputMethod.h"
#include "ui/grid/GridKeys.h"
#include "ui/grid/GridPainter.h"
#include "ui/grid/GridPointer.h"
#include "ui/grid/GridTextMeasure.h"

// The editable grid that shows the holdings table. It draws only the visible
// cells, so its cost follows the window's size, not the table's.
class TStringGrid : public Gtk::Table {
  public:
    explicit TStringGrid(HoldingsTable &table);
    ~TStringGrid() override;

    // Reported for a caption click (IsColumn true, Index the column, 0 for the
    // corner) and for a click on a number cell without a drag (false, the row).
    sigc::signal<void, bool, int> &signal_header_click();
    // Reported from the main loop for an error that left one of the grid's
    // handlers; the grid goes on with its data as the error left them.
    void OnFailure(FailureReport::Listener listener) { failures_.OnFailure(std::move(listener)); }

    // Call after a routine changed the table: rows, cells, widths or current cell.
    void TableChanged();
    // Ends the editing of a cell, keeping what was typed: what an input
    // method composes, on the grid or in the open editor, goes in committed.
    void CloseEditor();
    // Width in pixels of a text in the grid's font, as a cell shows it.
    int MeasureText(std::string_view text) const { return measure_.TextWidth(text); }
    // Whether the grid's font draws every digit with one width.
    bool DigitsDrawnAlike() const { return measure_.DigitsDrawnAlike(); }

    // The widget that draws the cells and takes the keyboard focus.
    Gtk::Widget &Canvas() { return canvas_; }
    bool IsEditing() const { return editor_.IsOpen(); }
    // Where the cells are on the canvas, with the current scroll position.
    const GridGeometry &Geometry() const { return geometry_; }

  protected:
    void on_size_allocate(Gtk::Allocation &allocation) override;

  private:
    // Every handler is connected through these: an error leaving it ends the
    // gesture under way and is reported, instead of reaching GTK.
    template <typename Result, typename... Args>
    auto Guarded(Result (TStringGrid::*handler)(Args...), Result onFailure) {
        return [this, handler, onFailure](Args... args) -> Result {
            try {
                return (this->*handler)(args...);
            } catch (...) {
                HandlerFailed();
                return onFailure;
            }
        };
    }
    template <typename... Args> auto Guarded(void (TStringGrid::*handler)(Args...)) {
        return [this, handler](Args... args) {
            try {
                (this->*handler)(args...);
            } catch (...) {
                HandlerFailed();
            }
        };
    }
    // Call only inside a catch block.
    void HandlerFailed() noexcept;

    // Layout and scrolling.
    void UpdateGeometry();
    void UpdateAdjustments();
    void ScrollBy(int dx, int dy);
    void ScrollToCurrentCell();
    void ApplyScroll();
    void PlaceEditor();
    // Tells the input method where the current cell is, for its candidate list.
    void PlaceInputCursor();
    void OpenEditor(EditStart start);
    // Opens the editor emptied, for the key that started it.
    void OpenEditorForTyping();
    bool CanEdit() const;
    void MoveCurrent(int col, int row, bool extend);
    bool OnExpose(GdkEventExpose *event);
    void OnCanvasAllocate(Gtk::Allocation &allocation);
    void OnStyleChanged(const Glib::RefPtr<Gtk::Style> &previous);
    void OnScrolled();

    // Pointer: each event goes to the gestures, whose intent the grid carries out.
    bool OnButtonPress(GdkEventButton *event);
    bool OnMotion(GdkEventMotion *event);
    bool OnButtonRelease(GdkEventButton *event);
    bool OnScroll(GdkEventScroll *event);
    bool OnAutoScrollTick();
    void Carry(const PointerIntent &intent);

    // Keyboard.
    bool OnKeyPress(GdkEventKey *event);
    bool OnKeyRelease(GdkEventKey *event);
    bool OnEditorKeyPress(GdkEventKey *event);
    bool OnEditorFocusOut(GdkEventFocus *event);
    bool Navigate(GridKey key, bool extend);
    bool OnFocusIn(GdkEventFocus *event);
    bool OnFocusOut(GdkEventFocus *event);

    // Input method.
    void OnCanvasRealize();
    void OnCanvasUnrealize();
    void OnInputCommit(std::string text);
    void OnCompositionChanged();
    void CommitComposition();

    HoldingsTable &table_;
    FailureReport failures_;
    RecurringHandlerGuard paintGuard_{failures_};
    GridGeometry geometry_;
    GridCanvas canvas_;
    GridTextMeasure measure_;
    Gtk::Adjustment hadjustment_;
    Gtk::Adjustment vadjustment_;
    Gtk::HScrollbar hscrollbar_;
    Gtk::VScrollbar vscrollbar_;
    GridPainter painter_;
    CellEditor editor_;
    GridInputMethod inputMethod_;
    // While a composition is being ended: its text goes straight into the
    // cell instead of opening the editor.
    bool endingComposition_ = false;
    // After the editor and the canvas, which it watches.
    GridAccessible accessible_;
    GridPointer pointer_;
    sigc::connection autoScroll_;
    bool applyingScroll_ = false;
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
    sigc::signal<void, bool, int> headerClick_;
    std::vector<sigc::connection> connections_;
};
