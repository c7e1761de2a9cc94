#include "ui/grid/StringGrid.h"

#include <algorithm>
#include <array>

namespace {

// The text whose height, plus a little air, gives every row its height.
constexpr const char *RowHeightSample = "Fj";
constexpr int RowHeightPadding = 7;

} // namespace

TStringGrid::TStringGrid(HoldingsTable &table)
    : Gtk::Table(2, 2, false), table_(table), hadjustment_(0, 0, 0), vadjustment_(0, 0, 0),
      hscrollbar_(hadjustment_), vscrollbar_(vadjustment_), painter_(canvas_, table, geometry_),
      editor_(table, failures_), accessible_(canvas_, table, geometry_, editor_) {
    canvas_.SetAccessible(&accessible_);
    canvas_.set_has_window(true);
    canvas_.set_can_focus(true);
    canvas_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                       Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK | Gdk::KEY_PRESS_MASK |
                       Gdk::FOCUS_CHANGE_MASK);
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
        canvas_.signal_focus_in_event().connect(Guarded(&TStringGrid::OnFocusChange, false)),
        canvas_.signal_focus_out_event().connect(Guarded(&TStringGrid::OnFocusChange, false)),
        entry.signal_key_press_event().connect(Guarded(&TStringGrid::OnEditorKeyPress, true),
                                               false),
        entry.signal_focus_out_event().connect(Guarded(&TStringGrid::OnEditorFocusOut, false)),
        hadjustment_.signal_value_changed().connect(Guarded(&TStringGrid::OnScrolled)),
        vadjustment_.signal_value_changed().connect(Guarded(&TStringGrid::OnScrolled)),
    };

    measureLayout_ = canvas_.create_pango_layout("");
    UpdateRowHeight();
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
}

void TStringGrid::CloseEditor() {
    if (!editor_.IsOpen())
        return;
    const bool hadFocus = editor_.Widget().is_focus();
    editor_.Close();
    if (hadFocus)
        canvas_.grab_focus();
    canvas_.queue_draw();
}

int TStringGrid::MeasureText(std::string_view text) const {
    measureLayout_->set_text(ShownCellText(text));
    int width = 0;
    int height = 0;
    measureLayout_->get_pixel_size(width, height);
    return width;
}

bool TStringGrid::DigitsDrawnAlike() const {
    if (digitsDrawnAlike_ >= 0)
        return digitsDrawnAlike_ == 1;
    const auto units = [this](const std::string &text) {
        measureLayout_->set_text(text);
        int width = 0;
        int height = 0;
        measureLayout_->get_size(width, height);
        return width;
    };
    // Each digit against the zero in the same place: alone and beside each
    // neighbour, on both sides. A neighbour that belongs to no script (space,
    // punctuation, digits) takes the script of the text around it, which may
    // choose another font, so those are tried after text of each script too.
    const auto alikeIn = [&](const std::string &context, const std::string &left,
                             const std::string &right) {
        const int zero = units(context + left + "0" + right);
        for (char digit = '1'; digit <= '9'; ++digit)
            if (units(context + left + digit + right) != zero)
                return false;
        return true;
    };
    const std::string contexts[] = {"", "a", "本", "あ", "ア"};
    const std::string strongNeighbours[] = {"本", "株", "円", "あ", "ア", "　"};
    bool alike = true;
    for (char c = ' '; alike && c <= '~'; ++c) {
        const std::string neighbour(1, c);
        const bool strong = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        for (const std::string &context : contexts) {
            alike = alike && alikeIn(context, neighbour, "") && alikeIn(context, "", neighbour);
            if (strong)
                break;
        }
    }
    for (const std::string &neighbour : strongNeighbours)
        alike = alike && alikeIn("", neighbour, "") && alikeIn("", "", neighbour);
    digitsDrawnAlike_ = alike ? 1 : 0;
    return alike;
}

void TStringGrid::UpdateRowHeight() {
    measureLayout_->set_text(RowHeightSample);
    int width = 0;
    int height = 0;
    measureLayout_->get_pixel_size(width, height);
    geometry_.SetRowHeight(height + RowHeightPadding);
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
    measureLayout_->context_changed();
    digitsDrawnAlike_ = -1;
    UpdateRowHeight();
    TableChanged();
}

void TStringGrid::OnScrolled() {
    if (applyingScroll_)
        return;
    geometry_.SetScroll(static_cast<int>(hadjustment_.get_value()),
                        static_cast<int>(vadjustment_.get_value()));
    PlaceEditor();
    canvas_.queue_draw();
}

void TStringGrid::ApplyScroll() {
    applyingScroll_ = true;
    hadjustment_.set_value(geometry_.ScrollX());
    vadjustment_.set_value(geometry_.ScrollY());
    applyingScroll_ = false;
    PlaceEditor();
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
        painter_.Paint(Gdk::Rectangle(&event->area), DropMarkerY(), headerPress_.PressedCell());
    });
    return false;
}

void TStringGrid::HandlerFailed() noexcept {
    // Later pointer events must not carry on a press, drag or selection whose
    // state the error left half updated.
    selecting_ = false;
    headerPress_.Cancel();
    dropRow_ = -1;
    autoScroll_.disconnect();
    failures_.ReportCurrentError();
    canvas_.queue_draw();
}
