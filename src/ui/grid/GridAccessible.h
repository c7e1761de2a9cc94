#pragma once

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include "table/HoldingsTable.h"
#include "ui/grid/CellEditor.h"
#include "ui/grid/GridGeometry.h"
#include "ui/grid/GridSelection.h"
#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/Listeners.h"
#include "ui/gtk/MainLoopSource.h"
#include "ui/gtk/SignalConnection.h"

// The grid as assistive technologies see it: a table whose children are the
// cells, the caption row giving the column headers and the number column the
// row headers. Cell objects are made only when a reader asks for one and at
// most MaxCachedCells are kept, so a table of a million rows costs what the
// reader looks at, not what the table holds. Until a reader asks for the
// grid's accessible object nothing of this is built at all.
class GridAccessible {
  public:
    static constexpr int MaxCachedCells = 1024;

    GridAccessible(GtkWidget *canvas, const HoldingsTable &table, const GridSelection &selection,
                   const GridGeometry &geometry, CellEditor &editor);
    ~GridAccessible();
    GridAccessible(const GridAccessible &) = delete;
    GridAccessible &operator=(const GridAccessible &) = delete;

    // The table object, made on the first call; nullptr when no accessibility
    // module is loaded, so the canvas keeps the toolkit's plain object.
    AtkObject *Object();
    // Tells the reader what changed since the last call: the current cell,
    // the selection, the row count, the texts of the cells it holds.
    void Sync();

    // What the table and cell objects answer with.
    int RowCount() const { return table_.RowCount(); }
    bool Contains(int col, int row) const;
    // The cell's object, made or taken from the cache; empty outside the table.
    GObjectRef<AtkObject> RefCell(int col, int row);
    std::string CellText(int col, int row) const;
    AtkRole CellRole(int col, int row) const;
    void AddCellStates(int col, int row, AtkStateSet *states) const;
    void CellExtents(int col, int row, AtkCoordType coords, gint *x, gint *y, gint *width,
                     gint *height) const;
    bool IsRowSelected(int row) const;
    // The first and last selected data rows; Bottom < Top when there is none.
    RowRange SelectedDataRows() const;
    // The editor's object while it edits this cell, else nullptr.
    AtkObject *EditorOf(int col, int row) const;

  private:
    struct Key {
        int Col;
        int Row;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const {
            return std::hash<long long>()(static_cast<long long>(key.Row) * ColCount + key.Col);
        }
    };
    struct Cached {
        GObjectRef<AtkObject> Cell;
        std::string Text; // as last reported
        std::list<Key>::iterator Use;
    };
    // What the reader was last told.
    struct Reported {
        int RowCount = 0;
        CellPos Current;
        RowRange Selection;
        bool Focused = false;
        CellPos Editing;
    };

    bool OnFocusChange(GdkEventFocus *event);
    bool SyncAfterFocus();
    void OnEditorChange();
    bool HasFocus() const;
    CellPos Current() const;
    CellPos Editing() const;
    void Evict();
    void ForgetRowsFrom(int row);
    void AnnounceRowCount(int before, int after);
    void AnnounceTexts(bool modelChanged);
    void AnnounceCurrent(const Reported &before);
    void AnnounceEditor(CellPos before, CellPos after);
    AtkObject *CachedCell(CellPos cell) const;

    GtkWidget *canvas_;
    const HoldingsTable &table_;
    const GridSelection &selection_;
    const GridGeometry &geometry_;
    CellEditor &editor_;
    AtkObject *object_ = nullptr;
    bool tried_ = false;
    std::unordered_map<Key, Cached, KeyHash> cells_;
    std::list<Key> uses_; // most recently used first
    Reported reported_;
    // The grid's editor may go before or after this object: the token and
    // the connections end the listening either way.
    ListenerToken editorMade_;
    std::vector<SignalConnection> connections_;
    MainLoopSource focusSync_;
};
