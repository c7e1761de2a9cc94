#include "ui/grid/StringGrid.h"

#include <algorithm>
#include <utility>

namespace {

constexpr guint LeftButton = 1;
// How often a drag resting outside the visible rows scrolls on.
constexpr unsigned AutoScrollMilliseconds = 50;

bool ShiftHeld(guint state) {
    return (state & GDK_SHIFT_MASK) != 0;
}

KeyPress KeyPressOf(const GdkEventKey *event) {
    return {event->keyval, ShiftHeld(event->state)};
}

} // namespace

TStringGrid::TStringGrid(HoldingsTable &table, int defaultColWidth)
    : table_(table), selection_(table.RowCount()), columnWidths_(defaultColWidth),
      measure_(canvas_.Widget()), scrolling_(geometry_),
      painter_(canvas_.Widget(), table, selection_, geometry_), editor_(table, failures_),
      accessible_(canvas_.Widget(), table, selection_, geometry_, editor_), pointer_(geometry_) {
    GtkWidget *canvas = canvas_.Widget();
    canvas_.SetAccessible(&accessible_);
    gtk_widget_set_has_window(canvas, TRUE);
    gtk_widget_set_can_focus(canvas, TRUE);
    gtk_widget_add_events(canvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                      GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                      GDK_FOCUS_CHANGE_MASK);
    GtkTable *frame = GTK_TABLE(frame_.Widget());
    const auto stretch = GtkAttachOptions(GTK_EXPAND | GTK_FILL | GTK_SHRINK);
    gtk_table_attach(frame, canvas, 0, 1, 0, 1, stretch, stretch, 0, 0);
    gtk_table_attach(frame, scrolling_.VerticalBar(), 1, 2, 0, 1, GTK_FILL, stretch, 0, 0);
    gtk_table_attach(frame, scrolling_.HorizontalBar(), 0, 1, 1, 2, stretch, GTK_FILL, 0, 0);
    gtk_widget_show(canvas);
    frame_.SetBeforeLayout([this](const GtkAllocation &allocation) {
        Guarded([&] { scrolling_.ChooseBars(allocation); });
    });

    const auto after = SignalStage::AfterClass;
    connections_.push_back(
        ConnectSignal<&TStringGrid::OnExpose>(canvas, "expose-event", this, after));
    connections_.push_back(Connect<&TStringGrid::OnCanvasAllocate>(canvas, "size-allocate", after));
    connections_.push_back(Connect<&TStringGrid::OnStyleChanged>(canvas, "style-set", after));
    connections_.push_back(
        Connect<&TStringGrid::OnButtonPress, true>(canvas, "button-press-event"));
    connections_.push_back(Connect<&TStringGrid::OnMotion, true>(canvas, "motion-notify-event"));
    connections_.push_back(
        Connect<&TStringGrid::OnButtonRelease, true>(canvas, "button-release-event"));
    connections_.push_back(Connect<&TStringGrid::OnScroll, true>(canvas, "scroll-event"));
    connections_.push_back(Connect<&TStringGrid::OnKeyPress, true>(canvas, "key-press-event"));
    connections_.push_back(Connect<&TStringGrid::OnKeyRelease>(canvas, "key-release-event"));
    connections_.push_back(Connect<&TStringGrid::OnFocusIn>(canvas, "focus-in-event", after));
    connections_.push_back(Connect<&TStringGrid::OnFocusOut>(canvas, "focus-out-event", after));
    listening_.push_back(inputMethod_.Commits().Add(
        [this](const std::string &text) { Guarded([&] { OnInputCommit(text); }); }));
    listening_.push_back(inputMethod_.CompositionChanges().Add(
        [this] { Guarded([this] { OnCompositionChanged(); }); }));
    listening_.push_back(editor_.Made().Add([this](GtkWidget *entry) {
        gtk_fixed_put(GTK_FIXED(canvas_.Widget()), entry, 0, 0);
        connections_.push_back(
            Connect<&TStringGrid::OnEditorKeyPress, true>(entry, "key-press-event"));
        connections_.push_back(Connect<&TStringGrid::OnEditorFocusOut>(entry, "focus-out-event",
                                                                       SignalStage::AfterClass));
        // Before the entry's own focus-out, which would let the input method
        // take the composition back.
        connections_.push_back(
            Connect<&TStringGrid::BeforeEditorFocusOut>(entry, "focus-out-event"));
    }));
    for (GtkAdjustment *adjustment : {scrolling_.Horizontal(), scrolling_.Vertical()})
        connections_.push_back(
            Connect<&TStringGrid::OnScrolled>(adjustment, "value-changed", after));

    // The row height waits for the grid's style, which it gets before it is
    // first sized: measuring it is the first use of the fonts, which wait for
    // the font configuration, and the table loads meanwhile.
    UpdateGeometry();
}

TStringGrid::~TStringGrid() {
    canvas_.SetAccessible(nullptr);
}

void TStringGrid::TableChanged() {
    selection_.FitRowCount(table_.RowCount());
    if (editor_.IsOpen() && editor_.Cell().Row >= table_.RowCount())
        CloseEditor();
    UpdateGeometry();
    scrolling_.UpdateRanges();
    // Only a routine that moved the current cell brings it into view; after a
    // save or a calculation the rows the user scrolled to stay where they are.
    if (!(CellPos{selection_.Col(), selection_.Row()} == shownCell_))
        ScrollToCurrentCell();
    gtk_widget_queue_resize(frame_.Widget());
    gtk_widget_queue_draw(canvas_.Widget());
    accessible_.Sync();
    PlaceInputCursor();
}

void TStringGrid::CloseEditor() {
    CommitComposition();
    if (!editor_.IsOpen())
        return;
    const bool hadFocus = gtk_widget_is_focus(editor_.Widget());
    editor_.Close();
    if (hadFocus)
        gtk_widget_grab_focus(canvas_.Widget());
    gtk_widget_queue_draw(canvas_.Widget());
}

void TStringGrid::UpdateGeometry() {
    geometry_.SetRowCount(table_.RowCount());
    geometry_.SetColWidths(columnWidths_.All());
}

void TStringGrid::OnCanvasAllocate(GtkAllocation *allocation) {
    geometry_.SetViewSize(allocation->width, allocation->height);
    scrolling_.UpdateRanges();
    PlaceEditor();
}

void TStringGrid::OnStyleChanged(GtkStyle *) {
    measure_.StyleChanged();
    geometry_.SetRowHeight(measure_.RowHeight());
    TableChanged();
}

void TStringGrid::OnScrolled() {
    if (scrolling_.FollowBars())
        ShowScrollPosition();
}

void TStringGrid::ScrollBy(int dx, int dy) {
    scrolling_.ScrollBy(dx, dy);
    ShowScrollPosition();
}

void TStringGrid::ShowScrollPosition() {
    PlaceEditor();
    PlaceInputCursor();
    gtk_widget_queue_draw(canvas_.Widget());
}

void TStringGrid::ScrollToCurrentCell() {
    shownCell_ = {selection_.Col(), selection_.Row()};
    scrolling_.ScrollToShow(selection_.Col(), selection_.Row());
    ShowScrollPosition();
}

void TStringGrid::PlaceEditor() {
    if (!editor_.IsOpen())
        return;
    const CellPos cell = editor_.Cell();
    const EditorPlace place{geometry_.ColLeft(cell.Col), geometry_.RowTop(cell.Row),
                            std::max(1, geometry_.ColWidth(cell.Col) - 1),
                            std::max(1, geometry_.RowHeight() - 1)};
    // Moving a child queues a new allocation, and this runs from the
    // allocation itself: only a real change may move it.
    if (place == editorPlace_)
        return;
    editorPlace_ = place;
    GtkWidget *entry = editor_.Widget();
    gtk_widget_set_size_request(entry, place.Width, place.Height);
    gtk_fixed_move(GTK_FIXED(canvas_.Widget()), entry, place.X, place.Y);
}

void TStringGrid::PlaceInputCursor() {
    const int col = selection_.Col();
    const int row = selection_.Row();
    editor_.Rest({geometry_.ColLeft(col), geometry_.RowTop(row),
                  std::max(1, geometry_.ColWidth(col) - 1),
                  std::max(1, geometry_.RowHeight() - 1)});
}

void TStringGrid::OpenEditor(EditStart start) {
    if (!selection_.CurrentCellEditable())
        return;
    // A text longer than the editor holds would come back from it cut. Such
    // a cell is only replaced by typing over it or emptied with Delete.
    if (!CellEditor::CanHold(table_.Cells(selection_.Col(), selection_.Row()))) {
        gtk_widget_error_bell(canvas_.Widget());
        return;
    }
    ScrollToCurrentCell();
    editor_.Open({selection_.Col(), selection_.Row()}, start);
    PlaceEditor();
}

void TStringGrid::OpenEditorForTyping() {
    ScrollToCurrentCell();
    editor_.OpenEmpty({selection_.Col(), selection_.Row()});
    PlaceEditor();
}

void TStringGrid::SelectCurrentCell() {
    selection_.SelectCurrentCell();
    gtk_widget_queue_draw(canvas_.Widget());
    accessible_.Sync();
}

void TStringGrid::MoveCurrent(int col, int row, bool extend) {
    if (editor_.IsOpen() && !(editor_.Cell() == CellPos{col, row}))
        CloseEditor();
    selection_.MoveTo(col, row, extend);
    ScrollToCurrentCell();
    accessible_.Sync();
}

bool TStringGrid::OnExpose(GdkEventExpose *event) {
    paintGuard_.Run([&] {
        // The open editor shows its composition itself.
        static const Composition none;
        painter_.Paint(event->area, pointer_.DropMarkerY(), pointer_.PressedCell(),
                       editor_.IsOpen() ? none : inputMethod_.Composed());
    });
    return false;
}

void TStringGrid::HandlerFailed() noexcept {
    // Later pointer events must not carry on a press, drag or selection whose
    // state the error left half updated.
    pointer_.Cancel();
    autoScroll_.Stop();
    failures_.ReportCurrentError();
    gtk_widget_queue_draw(canvas_.Widget());
}

bool TStringGrid::OnButtonPress(GdkEventButton *event) {
    // The second press of a double click already arrived as a press of its own.
    if (event->type != GDK_BUTTON_PRESS || event->button != LeftButton)
        return false;
    // Closed here rather than on the entry's focus-out: a window that is not
    // the active one gets no focus events.
    CloseEditor();
    gtk_widget_grab_focus(canvas_.Widget());
    Carry(pointer_.Press(static_cast<int>(event->x), static_cast<int>(event->y),
                         ShiftHeld(event->state), {selection_.Col(), selection_.Row()},
                         table_.RowCount()));
    return true;
}

bool TStringGrid::OnMotion(GdkEventMotion *event) {
    Carry(pointer_.Motion(static_cast<int>(event->x), static_cast<int>(event->y),
                          (event->state & GDK_BUTTON1_MASK) != 0,
                          {selection_.Col(), selection_.Row()}));
    return true;
}

bool TStringGrid::OnButtonRelease(GdkEventButton *event) {
    if (event->button != LeftButton)
        return false;
    autoScroll_.Stop();
    Carry(pointer_.Release(static_cast<int>(event->x), static_cast<int>(event->y)));
    return true;
}

bool TStringGrid::OnScroll(GdkEventScroll *event) {
    static constexpr std::pair<GdkScrollDirection, WheelDirection> Directions[] = {
        {GDK_SCROLL_UP, WheelDirection::Up},
        {GDK_SCROLL_DOWN, WheelDirection::Down},
        {GDK_SCROLL_LEFT, WheelDirection::Left},
        {GDK_SCROLL_RIGHT, WheelDirection::Right}};
    for (const auto &[gdk, wheel] : Directions)
        if (event->direction == gdk)
            Carry(pointer_.Wheel(wheel));
    return true;
}

bool TStringGrid::OnAutoScrollTick() {
    bool keepScrolling = false;
    Guarded([&] {
        const PointerIntent intent = pointer_.Tick({selection_.Col(), selection_.Row()});
        Carry(intent);
        keepScrolling = intent.KeepScrolling;
    });
    return keepScrolling;
}

void TStringGrid::Carry(const PointerIntent &intent) {
    if (intent.ScrollX != 0 || intent.ScrollY != 0)
        ScrollBy(intent.ScrollX, intent.ScrollY);
    if (intent.MoveCurrentTo)
        MoveCurrent(intent.MoveCurrentTo->Col, intent.MoveCurrentTo->Row, intent.ExtendSelection);
    if (intent.OpenEditor)
        OpenEditor(EditStart::CaretAtEnd);
    if (intent.MoveRow) {
        table_.MoveRow(intent.MoveRow->From, intent.MoveRow->To);
        selection_.FollowMovedRow(intent.MoveRow->From, intent.MoveRow->To);
    }
    if (intent.Redraw)
        gtk_widget_queue_draw(canvas_.Widget());
    if (intent.MoveRow)
        accessible_.Sync();
    if (intent.Click) {
        // What a click starts (a sort) may open a modal dialog, which must
        // not run inside the release handler; it runs straight after it,
        // before the events that came meanwhile.
        pendingClick_ = *intent.Click;
        clickReport_.StartIdle<&TStringGrid::ReportHeaderClick>(this, G_PRIORITY_HIGH);
    }
    if (intent.KeepScrolling && !autoScroll_.Active())
        autoScroll_.StartTimeout<&TStringGrid::OnAutoScrollTick>(this, AutoScrollMilliseconds);
}

bool TStringGrid::ReportHeaderClick() {
    Guarded([this] { headerClicks_.Call(pendingClick_.IsColumn, pendingClick_.Index); });
    return false;
}

bool TStringGrid::OnKeyPress(GdkEventKey *event) {
    return Carry(GridKeyboard::GridPress(KeyPressOf(event), editor_.IsOpen(), KeyRowsNow(),
                                         [&] { return inputMethod_.Filter(event); }));
}

bool TStringGrid::OnKeyRelease(GdkEventKey *event) {
    return GridKeyboard::GridRelease(editor_.IsOpen(), [&] { return inputMethod_.Filter(event); });
}

bool TStringGrid::OnEditorKeyPress(GdkEventKey *event) {
    return Carry(GridKeyboard::EditorPress(KeyPressOf(event), !inputMethod_.Composed().Empty(),
                                           KeyRowsNow()));
}

KeyRows TStringGrid::KeyRowsNow() const {
    return {selection_.Row(), table_.RowCount(), geometry_.PageRows()};
}

bool TStringGrid::Carry(const KeyIntent &intent) {
    if (intent.CancelEditor) {
        editor_.Cancel();
        gtk_widget_grab_focus(canvas_.Widget());
    }
    if (intent.CloseEditor)
        CloseEditor();
    if (intent.OpenEditor)
        OpenEditor(*intent.OpenEditor);
    if (intent.EmptyCell && selection_.CurrentCellEditable()) {
        table_.SetCell(selection_.Col(), selection_.Row(), "");
        gtk_widget_queue_draw(canvas_.Widget());
        accessible_.Sync();
    }
    if (intent.MoveToRow)
        MoveCurrent(selection_.Col(), *intent.MoveToRow, intent.ExtendSelection);
    if (intent.Redraw)
        gtk_widget_queue_draw(canvas_.Widget());
    return intent.Handled;
}

bool TStringGrid::OnEditorFocusOut(GdkEventFocus *) {
    // A window that merely stops being the active one keeps its focus widget;
    // the editor stays open for the user's return.
    if (WindowFocus() == editor_.Widget())
        return false;
    editor_.Close();
    gtk_widget_queue_draw(canvas_.Widget());
    return false;
}

GtkWidget *TStringGrid::WindowFocus() const {
    GtkWidget *toplevel = gtk_widget_get_toplevel(frame_.Widget());
    return GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
}

bool TStringGrid::OnFocusIn(GdkEventFocus *) {
    // The focus frame around the current cell comes and goes with the focus.
    gtk_widget_queue_draw(canvas_.Widget());
    // Made once the grid first has the focus: that loads the input method's
    // module, which the window's first paint does not need.
    if (!inputMethod_.HasContext()) {
        editor_.Prepare();
        inputMethod_.UseContextOf(editor_.Widget());
    }
    PlaceInputCursor();
    inputMethod_.FocusIn();
    return false;
}

bool TStringGrid::OnFocusOut(GdkEventFocus *) {
    gtk_widget_queue_draw(canvas_.Widget());
    // Losing the focus ends the typing on the grid, as it closes the editor,
    // also when the window merely stops being the active one: input methods
    // end their composition at a focus-out anyway, some (ibus) committing it
    // at once and some (fcitx5) only later, when the user may already have
    // clicked another cell. Its text goes into the current cell now.
    CommitComposition();
    inputMethod_.FocusOut();
    return false;
}

bool TStringGrid::BeforeEditorFocusOut(GdkEventFocus *) {
    CommitComposition();
    return false;
}

void TStringGrid::OnInputCommit(const std::string &text) {
    if (editor_.IsOpen()) {
        editor_.Insert(text);
        return;
    }
    if (!selection_.CurrentCellEditable())
        return;
    // What is typed on the grid replaces the cell's text, as the first key
    // typed into an editor does.
    if (endingComposition_ || !gtk_widget_has_focus(canvas_.Widget())) {
        table_.SetCell(selection_.Col(), selection_.Row(), text);
        gtk_widget_queue_draw(canvas_.Widget());
        accessible_.Sync();
        return;
    }
    OpenEditorForTyping();
    editor_.Insert(text);
}

void TStringGrid::OnCompositionChanged() {
    gtk_widget_queue_draw(canvas_.Widget());
}

void TStringGrid::CommitComposition() {
    endingComposition_ = true;
    inputMethod_.CommitComposition(gtk_widget_has_focus(canvas_.Widget()));
    endingComposition_ = false;
}
