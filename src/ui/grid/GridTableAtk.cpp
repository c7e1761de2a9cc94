// The grid's table object. Its children are all the grid's cells, row by
// row, the caption row first; its table rows and columns are the data rows
// and columns, with the caption row and the number column as their headers.
#include <gtk/gtk.h>

#include "ui/grid/GridAccessible.h"
#include "ui/grid/GridAtkTypes.h"
#include "ui/gtk/DerivedType.h"
#include "ui/gtk/HandlerError.h"

namespace {

// Set in ClassInit; Initialize and RefStateSet chain up through it, so the behaviour of the parent
// accessible type is kept.
AtkObjectClass *ParentClass = nullptr;

GQuark OwnerQuark() {
    static const GQuark quark = g_quark_from_static_string("haruvest-grid-owner");
    return quark;
}

// Null when no owner is set or it was cleared with null, so each caller checks the result and
// answers as for an empty table.
GridAccessible *Owner(gpointer table) {
    return GridTableOwner(ATK_OBJECT(table));
}

void Initialize(AtkObject *object, gpointer widget) {
    ParentClass->initialize(object, widget);
    // Set after the parent's initialize, so that a role chosen there does not replace this one.
    object->role = ATK_ROLE_TABLE;
}

gint NChildren(AtkObject *object) {
    GridAccessible *grid = Owner(object);
    return grid ? grid->RowCount() * ColCount : 0;
}

// Child indexes run along the rows: were ColCount 8, index 19 would be column 3 of grid row 2. The
// release() passes the reference on to the caller, who must unref it, as ATK expects of ref_child.
AtkObject *RefChild(AtkObject *object, gint index) {
    GridAccessible *grid = Owner(object);
    return grid && index >= 0 ? grid->RefCell(index % ColCount, index / ColCount).release()
                              : nullptr;
}

AtkStateSet *RefStateSet(AtkObject *object) {
    AtkStateSet *states = ParentClass->ref_state_set(object);
    // Readers must not walk millions of children: they follow the events.
    atk_state_set_add_state(states, ATK_STATE_MANAGES_DESCENDANTS);
    return states;
}

// Table coordinates count data rows and columns only.
AtkObject *RefAt(AtkTable *table, gint row, gint column) {
    GridAccessible *grid = Owner(table);
    return grid ? grid->RefCell(column + FixedCols, row + FixedRows).release() : nullptr;
}

// Inverse of ColumnAtIndex and RowAtIndex. With 8 columns, one of them fixed, and one fixed row,
// data cell (0, 0) is child 9, and 9 turns back into row 0 and column 0.
gint IndexAt(AtkTable *, gint row, gint column) {
    return (row + FixedRows) * ColCount + column + FixedCols;
}

// Children in the fixed column or row come out negative, since they lie outside the table's data
// coordinates.
gint ColumnAtIndex(AtkTable *, gint index) {
    return index % ColCount - FixedCols;
}

gint RowAtIndex(AtkTable *, gint index) {
    return index / ColCount - FixedRows;
}

gint RowTotal(AtkTable *table) {
    GridAccessible *grid = Owner(table);
    return grid ? grid->RowCount() - FixedRows : 0;
}

gint ColumnTotal(AtkTable *) {
    return ColCount - FixedCols;
}

// Headers come without a reference of the caller's: the cache keeps them.
AtkObject *Header(AtkTable *table, int col, int row) {
    GridAccessible *grid = Owner(table);
    // The temporary reference ends with this statement, so the returned pointer is valid only as
    // long as something else holds the cell.
    return grid ? grid->RefCell(col, row).get() : nullptr;
}

AtkObject *ColumnHeader(AtkTable *table, gint column) {
    return Header(table, column + FixedCols, 0);
}

AtkObject *RowHeader(AtkTable *table, gint row) {
    return Header(table, 0, row + FixedRows);
}

// The description is the header cell's accessible name. The string belongs to that header object,
// so the caller must not free it.
const gchar *ColumnDescription(AtkTable *table, gint column) {
    AtkObject *header = ColumnHeader(table, column);
    return header ? atk_object_get_name(header) : nullptr;
}

const gchar *RowDescription(AtkTable *table, gint row) {
    AtkObject *header = RowHeader(table, row);
    return header ? atk_object_get_name(header) : nullptr;
}

gboolean IsRowSelected(AtkTable *table, gint row) {
    GridAccessible *grid = Owner(table);
    return grid && grid->IsRowSelected(row + FixedRows);
}

gboolean IsSelected(AtkTable *table, gint row, gint column) {
    // Rows are selected whole, so the column needs only a range check before the row decides.
    return column >= 0 && column < ColCount - FixedCols && IsRowSelected(table, row);
}

// Converts the selected grid rows to data rows: with one fixed row, grid rows 3 to 5 yield 2, 3
// and 4. Without an owner the range 0 to -1 makes the count 0 and the array null. A null selected
// asks for the count alone, as SelectionCount does; otherwise the caller frees the array with
// g_free.
gint SelectedRows(AtkTable *table, gint **selected) {
    GridAccessible *grid = Owner(table);
    const RowRange rows = grid ? grid->SelectedDataRows() : RowRange{0, -1};
    const gint count = rows.Bottom - rows.Top + 1;
    if (selected) {
        *selected = count > 0 ? g_new(gint, count) : nullptr;
        for (gint i = 0; i < count; ++i)
            (*selected)[i] = rows.Top + i - FixedRows;
    }
    return count;
}

void TableInit(gpointer table, gpointer) {
    // Only the reading entries are filled in; those that would change the selection, caption or
    // summary are left as they were.
    auto *iface = static_cast<AtkTableIface *>(table);
    iface->ref_at = BehindBarrier<&RefAt>;
    iface->get_index_at = BehindBarrier<&IndexAt>;
    iface->get_column_at_index = BehindBarrier<&ColumnAtIndex>;
    iface->get_row_at_index = BehindBarrier<&RowAtIndex>;
    iface->get_n_rows = BehindBarrier<&RowTotal>;
    iface->get_n_columns = BehindBarrier<&ColumnTotal>;
    iface->get_column_header = BehindBarrier<&ColumnHeader>;
    iface->get_row_header = BehindBarrier<&RowHeader>;
    iface->get_column_description = BehindBarrier<&ColumnDescription>;
    iface->get_row_description = BehindBarrier<&RowDescription>;
    iface->get_selected_rows = BehindBarrier<&SelectedRows>;
    iface->is_row_selected = BehindBarrier<&IsRowSelected>;
    iface->is_selected = BehindBarrier<&IsSelected>;
}

// Selected children are the selected rows, each given by its first data cell.
gint SelectionCount(AtkSelection *selection) {
    return SelectedRows(ATK_TABLE(selection), nullptr);
}

AtkObject *RefSelection(AtkSelection *selection, gint i) {
    GridAccessible *grid = Owner(selection);
    // The index is checked against the current count, because i is an offset from the top selected
    // row and would otherwise name a row outside the selection.
    if (!grid || i < 0 || i >= SelectionCount(selection))
        return nullptr;
    return grid->RefCell(FixedCols, grid->SelectedDataRows().Top + i).release();
}

// A number cell does not count as selected even when its row is. RowAtIndex ignores its table
// argument, so null will do there.
gboolean IsChildSelected(AtkSelection *selection, gint index) {
    return index % ColCount >= FixedCols &&
           IsRowSelected(ATK_TABLE(selection), RowAtIndex(nullptr, index));
}

void SelectionInit(gpointer selection, gpointer) {
    auto *iface = static_cast<AtkSelectionIface *>(selection);
    iface->get_selection_count = BehindBarrier<&SelectionCount>;
    iface->ref_selection = BehindBarrier<&RefSelection>;
    iface->is_child_selected = BehindBarrier<&IsChildSelected>;
}

void ClassInit(gpointer klass, gpointer) {
    // Must be stored before any instance is initialized, as Initialize calls through it.
    ParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
    AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = BehindBarrier<&Initialize>;
    atk->get_n_children = BehindBarrier<&NChildren>;
    atk->ref_child = BehindBarrier<&RefChild>;
    atk->ref_state_set = BehindBarrier<&RefStateSet>;
}

} // namespace

// Registers the type on the first successful call and returns the stored value afterwards. The
// parent is whatever accessible type the ATK registry's factory gives for GtkFixed at that moment.
// If that is not a GtkAccessible, the result is 0 and nothing is stored, so a later call tries
// again; callers must be ready for 0.
GType GridTableAtkType() {
    static GType type = 0;
    if (type != 0)
        return type;
    AtkObjectFactory *factory =
        atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_FIXED);
    const GType parent = atk_object_factory_get_accessible_type(factory);
    if (!g_type_is_a(parent, GTK_TYPE_ACCESSIBLE))
        return 0;
    type = RegisterDerivedType(parent, "HaruvestGridTable", ClassInit);
    AddInterface(type, ATK_TYPE_TABLE, TableInit);
    AddInterface(type, ATK_TYPE_SELECTION, SelectionInit);
    return type;
}

void SetGridTableOwner(AtkObject *table, GridAccessible *owner) {
    // Stored without a destroy notify, so the table does not own the GridAccessible. The owner has
    // to be cleared with null before it is destroyed, or later ATK calls would reach a dangling
    // pointer.
    g_object_set_qdata(G_OBJECT(table), OwnerQuark(), owner);
}

GridAccessible *GridTableOwner(AtkObject *table) {
    return static_cast<GridAccessible *>(g_object_get_qdata(G_OBJECT(table), OwnerQuark()));
}
