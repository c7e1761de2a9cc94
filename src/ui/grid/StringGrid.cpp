#include "ui/grid/StringGrid.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr guint LeftButton = 1;
// How often a drag resting outside the visible rows scrolls on.
constexpr unsigned AutoScrollMilliseconds = 50;

bool ShiftHeld(guint state) {
    return (state & GDK_SHIFT_MASK) != 0;
}

} // namespace

TStringGrid::TStringGrid(HoldingsTable &table)
    : Gtk::Table(2, 2, false), table_(table), measure_(GTK_WIDGET(canvas_.gobj())), hadjustment_(0, 0, 0),
      vadjustment_(0, 0, 0), hscrollbar_(hadjustment_), vscrollbar_(vadjustment_),
      painter_(GTK_WIDGET(canvas_.gobj()), table, geometry_), editor_(table, failures_),
      accessible_(canvas_, table, geometry_, editor_), pointer_(geometry_) {
    canvas_.SetAccessible(&accessible_);
    canvas_.set_has_window(true);
    canvas_.set_can_focus(true);
    canvas_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                       Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK | Gdk::KEY_PRESS_MASK |
                       Gdk::KEY_RELEASE_MASK | Gdk::FOCUS_CHANGE_MASK);
    canvas_.put(editor_.Widget(), 0, 0);
    // The scroll bars are worked with the mouse only, so Tab goes from the
    // grid straight to the next control.
    hscrollbar_.set_can_focus(false);
    vscrollbar_.set_can_focus(false);
    hscrollbar_.set_no_show_all(true);
    vscrollbar_.set_no_show_all(true);
    attach(canvas_, 0, 1, 0, 1, Gtk::EXPAND | Gtk::FILL | Gtk::SHRINK,
           Gtk::EXPAND | Gtk::FILL | Gtk::SHRINK);
    attach(vscrollbar_, 1, 2, 0, 1, Gtk::FILL, Gtk::EXPAND | Gtk::FILL | Gtk::SHRINK);
    attach(hscrollbar_, 0, 1, 1, 2, Gtk::EXPAND | Gtk::FILL | Gtk::SHRINK, Gtk::FILL);
    canvas_.show();

    Gtk::Entry &entry = editor_.Widget();
    connections_ = {
        canvas_.signal_expose_event().connect(sigc::mem_fun(*this, &TStringGrid::OnExpose)),
        canvas_.signal_size_allocate().connect(Guarded(&TStringGrid::OnCanvasAllocate)),
        canvas_.signal_style_changed().connect(Guarded(&TStringGrid::OnStyleChanged)),
        canvas_.signal_button_press_event().connect(Guarded(&TStringGrid::OnButtonPress, true),
                                                    false),
        canvas_.signal_motion_notify_event().connect(Guarded(&TStringGrid::OnMotion, true), false),
        canvas_.signal_button_release_event().connect(Guarded(&TStringGrid::OnButtonRelease, true),
                                                      false),
        canvas_.signal_scroll_event().connect(Guarded(&TStringGrid::OnScroll, true), false),
        canvas_.signal_key_press_event().connect(Guarded(&TStringGrid::OnKeyPress, true), false),
        canvas_.signal_key_release_event().connect(Guarded(&TStringGrid::OnKeyRelease, false),
                                                   false),
        canvas_.signal_focus_in_event().connect(Guarded(&TStringGrid::OnFocusIn, false)),
        canvas_.signal_focus_out_event().connect(Guarded(&TStringGrid::OnFocusOut, false)),
        canvas_.signal_realize().connect(Guarded(&TStringGrid::OnCanvasRealize)),
        canvas_.signal_unrealize().connect(Guarded(&TStringGrid::OnCanvasUnrealize), false),
        inputMethod_.signal_commit().connect(Guarded(&TStringGrid::OnInputCommit)),
        inputMethod_.signal_composition_changed().connect(
            Guarded(&TStringGrid::OnCompositionChanged)),
        entry.signal_key_press_event().connect(Guarded(&TStringGrid::OnEditorKeyPress, true),
                                               false),
        entry.signal_focus_out_event().connect(Guarded(&TStringGrid::OnEditorFocusOut, false)),
        hadjustment_.signal_value_changed().connect(Guarded(&TStringGrid::OnScrolled)),
        vadjustment_.signal_value_changed().connect(Guarded(&TStringGrid::OnScrolled)),
    };

    geometry_.SetRowHeight(measure_.RowHeight());
    UpdateGeometry();
}

TStringGrid::~TStringGrid() {
    canvas_.SetAccessible(nullptr);
    autoScroll_.disconnect();
    for (sigc::connection &connection : connections_)
        connection.disconnect();
}

sigc::signal<void, bool, int> &TStringGrid::signal_header_click() {
    return headerClick_;
}

void TStringGrid::TableChanged() {
    if (editor_.IsOpen() && editor_.Cell().Row >= table_.RowCount())
        CloseEditor();
    UpdateGeometry();
    UpdateAdjustments();
    // Only a routine that moved the current cell brings it into view; after a
    // save or a calculation the rows the user scrolled to stay where they are.
    if (!(CellPos{table_.Col(), table_.Row()} == shownCell_))
        ScrollToCurrentCell();
    queue_resize();
    canvas_.queue_draw();
    accessible_.Sync();
    PlaceInputCursor();
}

void TStringGrid::CloseEditor() {
    CommitComposition();
    if (!editor_.IsOpen())
        return;
    const bool hadFocus = editor_.Widget().is_focus();
    editor_.Close();
    if (hadFocus)
        canvas_.grab_focus();
    canvas_.queue_draw();
}

void TStringGrid::UpdateGeometry() {
    std::array<int, ColCount> widths{};
    for (int col = 0; col < ColCount; ++col)
        widths[col] = table_.ColWidths(col);
    geometry_.SetRowCount(table_.RowCount());
    geometry_.SetColWidths(widths);
}

namespace {

// A scroll bar re-lays itself out on every reconfiguration, which would
// request another allocation from within the allocation: only real changes go in.
void Configure(Gtk::Adjustment &adjustment, int value, int upper, int step, int page) {
    const int pageIncrement = std::max(step, page - step);
    if (adjustment.get_value() == value && adjustment.get_upper() == upper &&
        adjustment.get_page_size() == page && adjustment.get_step_increment() == step &&
        adjustment.get_page_increment() == pageIncrement)
        return;
    adjustment.configure(value, 0, upper, step, pageIncrement, page);
}

} // namespace

void TStringGrid::UpdateAdjustments() {
    applyingScroll_ = true;
    const int rowHeight = geometry_.RowHeight();
    Configure(hadjustment_, geometry_.ScrollX(), geometry_.ScrollableWidth(), rowHeight,
              geometry_.PageWidth());
    Configure(vadjustment_, geometry_.ScrollY(), geometry_.ScrollableHeight(), rowHeight,
              geometry_.PageHeight());
    applyingScroll_ = false;
}

void TStringGrid::on_size_allocate(Gtk::Allocation &allocation) {
    // Each scroll bar takes room from the other direction, so the decision
    // settles after two rounds.
    const int barWidth = vscrollbar_.size_request().width;
    const int barHeight = hscrollbar_.size_request().height;
    const int pageWidth = allocation.get_width() - geometry_.ColWidth(0);
    const int pageHeight = allocation.get_height() - geometry_.RowHeight();
    bool needH = false;
    bool needV = false;
    for (int round = 0; round < 2; ++round) {
        needH = geometry_.ScrollableWidth() > pageWidth - (needV ? barWidth : 0);
        needV = geometry_.ScrollableHeight() > pageHeight - (needH ? barHeight : 0);
    }
    if (hscrollbar_.get_visible() != needH)
        hscrollbar_.set_visible(needH);
    if (vscrollbar_.get_visible() != needV)
        vscrollbar_.set_visible(needV);
    Gtk::Table::on_size_allocate(allocation);
}

void TStringGrid::OnCanvasAllocate(Gtk::Allocation &allocation) {
    geometry_.SetViewSize(allocation.get_width(), allocation.get_height());
    UpdateAdjustments();
    PlaceEditor();
}

void TStringGrid::OnStyleChanged(const Glib::RefPtr<Gtk::Style> &) {
    measure_.StyleChanged();
    geometry_.SetRowHeight(measure_.RowHeight());
    TableChanged();
}

void TStringGrid::OnScrolled() {
    if (applyingScroll_)
        return;
    geometry_.SetScroll(static_cast<int>(hadjustment_.get_value()),
                        static_cast<int>(vadjustment_.get_value()));
    PlaceEditor();
    PlaceInputCursor();
    canvas_.queue_draw();
}

void TStringGrid::ApplyScroll() {
    applyingScroll_ = true;
    hadjustment_.set_value(geometry_.ScrollX());
    vadjustment_.set_value(geometry_.ScrollY());
    applyingScroll_ = false;
    PlaceEditor();
    PlaceInputCursor();
    canvas_.queue_draw();
}

void TStringGrid::ScrollBy(int dx, int dy) {
    geometry_.SetScroll(geometry_.ScrollX() + dx, geometry_.ScrollY() + dy);
    ApplyScroll();
}

void TStringGrid::ScrollToCurrentCell() {
    shownCell_ = {table_.Col(), table_.Row()};
    geometry_.ScrollToShow(table_.Col(), table_.Row());
    ApplyScroll();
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
    Gtk::Entry &entry = editor_.Widget();
    entry.set_size_request(place.Width, place.Height);
    canvas_.move(entry, place.X, place.Y);
}

void TStringGrid::PlaceInputCursor() {
    const int col = table_.Col();
    const int row = table_.Row();
    inputMethod_.SetCursorLocation({geometry_.ColLeft(col), geometry_.RowTop(row),
                                    geometry_.ColWidth(col), geometry_.RowHeight()});
}

bool TStringGrid::CanEdit() const {
    return table_.RowCount() > FixedRows && table_.Col() >= FixedCols && table_.Row() >= FixedRows;
}

void TStringGrid::OpenEditor(EditStart start) {
    if (!CanEdit())
        return;
    // A text longer than the editor holds would come back from it cut. Such
    // a cell is only replaced by typing over it or emptied with Delete.
    if (!CellEditor::CanHold(table_.Cells(table_.Col(), table_.Row()))) {
        canvas_.error_bell();
        return;
    }
    ScrollToCurrentCell();
    editor_.Open({table_.Col(), table_.Row()}, start);
    PlaceEditor();
}

void TStringGrid::OpenEditorForTyping() {
    ScrollToCurrentCell();
    editor_.OpenEmpty({table_.Col(), table_.Row()});
    PlaceEditor();
}

void TStringGrid::MoveCurrent(int col, int row, bool extend) {
    if (editor_.IsOpen() && !(editor_.Cell() == CellPos{col, row}))
        CloseEditor();
    table_.MoveTo(col, row, extend);
    ScrollToCurrentCell();
    accessible_.Sync();
}

bool TStringGrid::OnExpose(GdkEventExpose *event) {
    paintGuard_.Run([&] {
        painter_.Paint(event->area, pointer_.DropMarkerY(), pointer_.PressedCell(),
                       inputMethod_.Composed());
    });
    return false;
}

void TStringGrid::HandlerFailed() noexcept {
    // Later pointer events must not carry on a press, drag or selection whose
    // state the error left half updated.
    pointer_.Cancel();
    autoScroll_.disconnect();
    failures_.ReportCurrentError();
    canvas_.queue_draw();
}

bool TStringGrid::OnButtonPress(GdkEventButton *event) {
    // The second press of a double click already arrived as a press of its own.
    if (event->type != GDK_BUTTON_PRESS || event->button != LeftButton)
        return false;
    // Closed here rather than on the entry's focus-out: a window that is not
    // the active one gets no focus events.
    CloseEditor();
    canvas_.grab_focus();
    Carry(pointer_.Press(static_cast<int>(event->x), static_cast<int>(event->y),
                         ShiftHeld(event->state), {table_.Col(), table_.Row()}, table_.RowCount()));
    return true;
}

bool TStringGrid::OnMotion(GdkEventMotion *event) {
    Carry(pointer_.Motion(static_cast<int>(event->x), static_cast<int>(event->y),
                          (event->state & GDK_BUTTON1_MASK) != 0, {table_.Col(), table_.Row()}));
    return true;
}

bool TStringGrid::OnButtonRelease(GdkEventButton *event) {
    if (event->button != LeftButton)
        return false;
    autoScroll_.disconnect();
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
    const PointerIntent intent = pointer_.Tick({table_.Col(), table_.Row()});
    Carry(intent);
    return intent.KeepScrolling;
}

void TStringGrid::Carry(const PointerIntent &intent) {
    if (intent.ScrollX != 0 || intent.ScrollY != 0)
        ScrollBy(intent.ScrollX, intent.ScrollY);
    if (intent.MoveCurrentTo)
        MoveCurrent(intent.MoveCurrentTo->Col, intent.MoveCurrentTo->Row, intent.ExtendSelection);
    if (intent.OpenEditor)
        OpenEditor(EditStart::CaretAtEnd);
    if (intent.MoveRow)
        table_.MoveRow(intent.MoveRow->From, intent.MoveRow->To);
    if (intent.Redraw)
        canvas_.queue_draw();
    if (intent.MoveRow)
        accessible_.Sync();
    if (intent.Click)
        headerClick_.emit(intent.Click->IsColumn, intent.Click->Index);
    if (intent.KeepScrolling && !autoScroll_.connected())
        autoScroll_ = Glib::signal_timeout().connect(Guarded(&TStringGrid::OnAutoScrollTick, false),
                                                     AutoScrollMilliseconds);
}

bool TStringGrid::OnKeyPress(GdkEventKey *event) {
    // Keys the open editor left alone bubble up to here; they are its business.
    if (editor_.IsOpen())
        return false;
    // The input method comes first: a printable key comes back from it as a
    // commit, which opens the editor, or begins a composition in the cell.
    if (inputMethod_.Filter(event))
        return true;
    const GridKey key = ClassifyKey(event->keyval);
    switch (key) {
    case GridKey::Other:
    case GridKey::Tab:
    case GridKey::Escape:
        return false;
    case GridKey::Enter:
        OpenEditor(EditStart::SelectAll);
        return true;
    case GridKey::F2:
        OpenEditor(EditStart::CaretAtEnd);
        return true;
    case GridKey::Delete:
        if (CanEdit()) {
            table_.SetCell(table_.Col(), table_.Row(), "");
            canvas_.queue_draw();
            accessible_.Sync();
        }
        return true;
    default:
        return Navigate(key, ShiftHeld(event->state));
    }
}

bool TStringGrid::OnKeyRelease(GdkEventKey *event) {
    return !editor_.IsOpen() && inputMethod_.Filter(event);
}

bool TStringGrid::Navigate(GridKey key, bool extend) {
    const int target = NavigationTarget(key, table_.Row(), table_.RowCount(), geometry_.PageRows());
    if (target >= 0)
        MoveCurrent(table_.Col(), target, extend);
    canvas_.queue_draw();
    return true;
}

bool TStringGrid::OnEditorKeyPress(GdkEventKey *event) {
    // During a composition the keys are the input method's: Escape cancels
    // the composition, Enter commits it.
    if (editor_.IsComposing())
        return false;
    const GridKey key = ClassifyKey(event->keyval);
    switch (key) {
    case GridKey::Escape:
        editor_.Cancel();
        canvas_.grab_focus();
        canvas_.queue_draw();
        return true;
    case GridKey::Enter:
        CloseEditor();
        return true;
    case GridKey::Up:
    case GridKey::Down:
    case GridKey::PageUp:
    case GridKey::PageDown:
        CloseEditor();
        return Navigate(key, ShiftHeld(event->state));
    case GridKey::Tab:
        // Back to the grid, from where the window's focus chain goes on.
        CloseEditor();
        return false;
    default:
        return false;
    }
}

bool TStringGrid::OnEditorFocusOut(GdkEventFocus *) {
    // A window that merely stops being the active one keeps its focus widget;
    // the editor stays open for the user's return.
    Gtk::Widget *toplevel = get_toplevel();
    auto *window = dynamic_cast<Gtk::Window *>(toplevel);
    if (window != nullptr && window->get_focus() == &editor_.Widget())
        return false;
    editor_.Close();
    canvas_.queue_draw();
    return false;
}

bool TStringGrid::OnFocusIn(GdkEventFocus *) {
    // The focus frame around the current cell comes and goes with the focus.
    canvas_.queue_draw();
    inputMethod_.FocusIn();
    PlaceInputCursor();
    return false;
}

bool TStringGrid::OnFocusOut(GdkEventFocus *) {
    canvas_.queue_draw();
    // The focus going to another control ends the typing on the grid, as it
    // closes the editor; a window that merely stops being the active one keeps
    // its focus widget, and the composition stays for the user's return. An
    // input method that commits at focus-out (ibus does) commits then, into
    // the current cell.
    auto *window = dynamic_cast<Gtk::Window *>(get_toplevel());
    if (window == nullptr || window->get_focus() != &canvas_)
        CommitComposition();
    inputMethod_.FocusOut();
    return false;
}

void TStringGrid::OnCanvasRealize() {
    inputMethod_.SetClientWindow(canvas_.get_window()->gobj());
}

void TStringGrid::OnCanvasUnrealize() {
    inputMethod_.SetClientWindow(nullptr);
}

void TStringGrid::OnInputCommit(std::string text) {
    if (editor_.IsOpen()) {
        editor_.Insert(text);
        return;
    }
    if (!CanEdit())
        return;
    // What is typed on the grid replaces the cell's text, as the first key
    // typed into an editor does.
    if (endingComposition_ || !canvas_.has_focus()) {
        table_.SetCell(table_.Col(), table_.Row(), text);
        canvas_.queue_draw();
        accessible_.Sync();
        return;
    }
    OpenEditorForTyping();
    editor_.Insert(text);
}

void TStringGrid::OnCompositionChanged() {
    canvas_.queue_draw();
}

void TStringGrid::CommitComposition() {
    endingComposition_ = true;
    inputMethod_.CommitComposition(canvas_.has_focus());
    endingComposition_ = false;
}
