#include "ui/grid/GridAccessible.h"

#include <algorithm>

#include "text/DisplayText.h"
#include "ui/grid/GridAtkTypes.h"
#include "ui/gtk/Signal.h"

namespace {

// What a reader says for the grid before it reads any cell.
constexpr const char *GridName = "持ち株";

bool Intersects(int left, int width, int areaLeft, int areaRight) {
    return left < areaRight && left + width > areaLeft;
}

void NotifyName(AtkObject *object) {
    g_object_notify(G_OBJECT(object), "accessible-name");
}

} // namespace

GridAccessible::GridAccessible(GtkWidget *canvas, const HoldingsTable &table,
                               const GridSelection &selection, const GridGeometry &geometry,
                               CellEditor &editor)
    : canvas_(canvas), table_(table), selection_(selection), geometry_(geometry), editor_(editor) {
    const auto after = SignalStage::AfterClass;
    connections_.push_back(
        ConnectSignal<&GridAccessible::OnFocusChange>(canvas_, "focus-in-event", this, after));
    connections_.push_back(
        ConnectSignal<&GridAccessible::OnFocusChange>(canvas_, "focus-out-event", this, after));
    editorMade_ = editor_.Made().Add([this](GtkWidget *entry) {
        for (const char *signal : {"show", "hide", "changed"})
            connections_.push_back(ConnectSignal<&GridAccessible::OnEditorChange>(
                entry, signal, this, SignalStage::AfterClass));
    });
}

GridAccessible::~GridAccessible() {
    // The table object lives on with the canvas: the toolkit may still hold
    // it as the last focused object while the grid goes. It answers as empty.
    if (object_)
        SetGridTableOwner(object_, nullptr);
}

bool GridAccessible::OnFocusChange(GdkEventFocus *) {
    // The toolkit announces the canvas itself as focused after this handler;
    // the current cell is told once that is done, so that a reader ends on
    // the cell rather than on the table as a whole.
    if (!focusSync_.Active())
        focusSync_.StartIdle<&GridAccessible::SyncAfterFocus>(this);
    return false;
}

bool GridAccessible::SyncAfterFocus() {
    Sync();
    if (reported_.Focused)
        AnnounceCurrent(
            {reported_.RowCount, reported_.Current, reported_.Selection, false, reported_.Editing});
    return false;
}

void GridAccessible::OnEditorChange() {
    Sync();
}

AtkObject *GridAccessible::Object() {
    if (object_ || tried_)
        return object_;
    tried_ = true;
    const GType type = GridTableAtkType();
    if (type == 0)
        return nullptr;
    auto object = GObjectRef<AtkObject>::Adopt(ATK_OBJECT(g_object_new(type, nullptr)));
    atk_object_initialize(object.get(), canvas_);
    object_ = object.get();
    // Owned by the canvas, as the toolkit owns the objects it makes itself.
    GiveToObject(canvas_, "haruvest-grid-table", std::move(object));
    SetGridTableOwner(object_, this);
    atk_object_set_name(object_, GridName);
    reported_ = {RowCount(), Current(), selection_.Rows(), HasFocus(), Editing()};
    return object_;
}

bool GridAccessible::Contains(int col, int row) const {
    return col >= 0 && col < ColCount && row >= 0 && row < table_.RowCount();
}

GObjectRef<AtkObject> GridAccessible::RefCell(int col, int row) {
    if (!object_ || !Contains(col, row))
        return {};
    const Key key{col, row};
    if (auto found = cells_.find(key); found != cells_.end()) {
        uses_.splice(uses_.begin(), uses_, found->second.Use);
        return found->second.Cell;
    }
    GObjectRef<AtkObject> cell = NewGridCellAtk(object_, col, row, CellRole(col, row));
    uses_.push_front(key);
    cells_.emplace(key, Cached{cell, CellText(col, row), uses_.begin()});
    Evict();
    return cell;
}

void GridAccessible::Evict() {
    // A reader that still holds an evicted cell can go on using it: cells
    // read the table live. Only the events about it stop.
    while (cells_.size() > static_cast<size_t>(MaxCachedCells)) {
        cells_.erase(uses_.back());
        uses_.pop_back();
    }
}

std::string GridAccessible::CellText(int col, int row) const {
    return Contains(col, row) ? DisplayableUtf8(table_.Cells(col, row)) : std::string();
}

AtkRole GridAccessible::CellRole(int col, int row) const {
    if (row < FixedRows)
        return ATK_ROLE_COLUMN_HEADER;
    if (col < FixedCols)
        return ATK_ROLE_ROW_HEADER;
    return ATK_ROLE_TABLE_CELL;
}

bool GridAccessible::HasFocus() const {
    return gtk_widget_has_focus(canvas_);
}

CellPos GridAccessible::Current() const {
    // Without data rows the current cell is in the caption row: nothing to
    // focus in the table then.
    if (table_.RowCount() <= FixedRows)
        return {};
    return {selection_.Col(), selection_.Row()};
}

CellPos GridAccessible::Editing() const {
    return editor_.IsOpen() ? editor_.Cell() : CellPos{};
}

bool GridAccessible::IsRowSelected(int row) const {
    const RowRange rows = SelectedDataRows();
    return row >= rows.Top && row <= rows.Bottom;
}

RowRange GridAccessible::SelectedDataRows() const {
    if (table_.RowCount() <= FixedRows)
        return {0, -1};
    const RowRange selection = selection_.Rows();
    return {std::max(selection.Top, FixedRows), std::min(selection.Bottom, table_.RowCount() - 1)};
}

void GridAccessible::AddCellStates(int col, int row, AtkStateSet *states) const {
    const AtkStateType always[] = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                                   ATK_STATE_TRANSIENT, ATK_STATE_SINGLE_LINE};
    atk_state_set_add_states(states, const_cast<AtkStateType *>(always), G_N_ELEMENTS(always));
    // Showing: some of the cell lies in the part of the view its kind is drawn
    // in; scrolled cells hide under the caption row and the number column.
    const int fixedWidth = geometry_.ColWidth(0);
    const int fixedHeight = geometry_.RowHeight();
    const bool showsX =
        col < FixedCols ? Intersects(geometry_.ColLeft(col), geometry_.ColWidth(col), 0, fixedWidth)
                        : Intersects(geometry_.ColLeft(col), geometry_.ColWidth(col), fixedWidth,
                                     geometry_.ViewWidth());
    const bool showsY =
        row < FixedRows
            ? Intersects(geometry_.RowTop(row), fixedHeight, 0, fixedHeight)
            : Intersects(geometry_.RowTop(row), fixedHeight, fixedHeight, geometry_.ViewHeight());
    if (showsX && showsY && gtk_widget_get_mapped(canvas_))
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    if (col < FixedCols || row < FixedRows)
        return;
    const AtkStateType data[] = {ATK_STATE_FOCUSABLE, ATK_STATE_SELECTABLE, ATK_STATE_EDITABLE};
    atk_state_set_add_states(states, const_cast<AtkStateType *>(data), G_N_ELEMENTS(data));
    if (IsRowSelected(row))
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    if (HasFocus() && Current() == CellPos{col, row})
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

void GridAccessible::CellExtents(int col, int row, AtkCoordType coords, gint *x, gint *y,
                                 gint *width, gint *height) const {
    GdkWindow *window = gtk_widget_get_window(canvas_);
    int originX = 0;
    int originY = 0;
    if (window)
        gdk_window_get_origin(window, &originX, &originY);
    if (coords == ATK_XY_WINDOW) {
        int topX = 0;
        int topY = 0;
        if (GdkWindow *top = gtk_widget_get_window(gtk_widget_get_toplevel(canvas_)))
            gdk_window_get_origin(top, &topX, &topY);
        originX -= topX;
        originY -= topY;
    }
    *x = originX + geometry_.ColLeft(col);
    *y = originY + geometry_.RowTop(row);
    *width = geometry_.ColWidth(col);
    *height = geometry_.RowHeight();
}

AtkObject *GridAccessible::EditorOf(int col, int row) const {
    if (!(Editing() == CellPos{col, row}))
        return nullptr;
    return gtk_widget_get_accessible(editor_.Widget());
}

AtkObject *GridAccessible::CachedCell(CellPos cell) const {
    const auto found = cells_.find({cell.Col, cell.Row});
    return found == cells_.end() ? nullptr : found->second.Cell.get();
}

void GridAccessible::Sync() {
    if (!object_)
        return;
    const Reported before = reported_;
    reported_ = {RowCount(), Current(), selection_.Rows(), HasFocus(), Editing()};
    if (before.RowCount != reported_.RowCount)
        AnnounceRowCount(before.RowCount, reported_.RowCount);
    AnnounceTexts(before.RowCount != reported_.RowCount);
    if (!(before.Selection == reported_.Selection) || before.RowCount != reported_.RowCount)
        g_signal_emit_by_name(object_, "selection-changed");
    if (!(before.Editing == reported_.Editing))
        AnnounceEditor(before.Editing, reported_.Editing);
    if (!(before.Current == reported_.Current) || before.Focused != reported_.Focused)
        AnnounceCurrent(before);
}

void GridAccessible::AnnounceRowCount(int before, int after) {
    // Cells name positions, so rows come and go at the end; the texts moved
    // within the rest are told by the model change.
    if (after < before) {
        ForgetRowsFrom(after);
        g_signal_emit_by_name(object_, "row-deleted", after - FixedRows, before - after);
    } else {
        g_signal_emit_by_name(object_, "row-inserted", before - FixedRows, after - before);
    }
    g_signal_emit_by_name(object_, "model-changed");
}

void GridAccessible::ForgetRowsFrom(int row) {
    for (auto found = cells_.begin(); found != cells_.end();) {
        if (found->first.Row < row) {
            ++found;
            continue;
        }
        atk_object_notify_state_change(found->second.Cell.get(), ATK_STATE_DEFUNCT, TRUE);
        uses_.erase(found->second.Use);
        found = cells_.erase(found);
    }
}

void GridAccessible::AnnounceTexts(bool modelChanged) {
    // Only cells a reader holds can be stale in its eyes, so only those are
    // compared: the cost follows the cache, not the table.
    struct Change {
        AtkObject *Cell;
        std::string Before;
        const std::string *After;
    };
    std::vector<Change> changes;
    for (auto &[key, cached] : cells_) {
        std::string text = CellText(key.Col, key.Row);
        if (text == cached.Text)
            continue;
        std::swap(cached.Text, text);
        changes.push_back({cached.Cell.get(), std::move(text), &cached.Text});
    }
    // One edited cell is a text change; a routine that rewrote many (a sort,
    // a calculation, a load) changed the model.
    if (changes.size() == 1 && !modelChanged) {
        const Change &change = changes.front();
        const auto length = [](const std::string &text) {
            return static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
        };
        if (!change.Before.empty())
            g_signal_emit_by_name(change.Cell, "text-remove", 0, length(change.Before),
                                  change.Before.c_str());
        if (!change.After->empty())
            g_signal_emit_by_name(change.Cell, "text-insert", 0, length(*change.After),
                                  change.After->c_str());
    } else if (changes.size() > 1 && !modelChanged) {
        g_signal_emit_by_name(object_, "model-changed");
    }
    for (const Change &change : changes)
        NotifyName(change.Cell);
}

void GridAccessible::AnnounceEditor(CellPos before, CellPos after) {
    AtkObject *editor = gtk_widget_get_accessible(editor_.Widget());
    if (before.Row >= 0) {
        // The cell it edited stays alive as the editor's parent until here.
        const GObjectRef<AtkObject> cell(atk_object_get_parent(editor));
        if (cell && cell.get() != object_) {
            atk_object_set_parent(editor, object_);
            g_signal_emit_by_name(cell.get(), "children-changed::remove", 0, editor);
        }
    }
    if (after.Row < 0)
        return;
    const GObjectRef<AtkObject> cell = RefCell(after.Col, after.Row);
    // The editor is the cell's one child and is named after its column, so
    // the reader says which field is being typed into.
    atk_object_set_parent(editor, cell.get());
    atk_object_set_name(editor, CellText(after.Col, 0).c_str());
    g_signal_emit_by_name(cell.get(), "children-changed::add", 0, editor);
}

void GridAccessible::AnnounceCurrent(const Reported &before) {
    if (before.Focused)
        if (AtkObject *cell = CachedCell(before.Current))
            atk_object_notify_state_change(cell, ATK_STATE_FOCUSED, FALSE);
    if (!reported_.Focused || reported_.Current.Row < 0)
        return;
    const GObjectRef<AtkObject> cell = RefCell(reported_.Current.Col, reported_.Current.Row);
    g_signal_emit_by_name(object_, "active-descendant-changed", cell.get());
    atk_object_notify_state_change(cell.get(), ATK_STATE_FOCUSED, TRUE);
}
