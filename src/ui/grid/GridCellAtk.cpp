// One grid cell as assistive technologies see it. A cell object names a
// position, not a holding: it reads the table live, so it never shows stale
// text, and a position beyond the last row reports itself defunct.
#include <string>

#include "ui/grid/GridAccessible.h"
#include "ui/grid/GridAtkTypes.h"
#include "ui/gtk/DerivedType.h"
#include "ui/gtk/HandlerError.h"

namespace {

// A cell object: a position in the grid.
struct CellInstance {
    AtkObject Object;
    int Col;
    int Row;
    // The last name handed out; ATK returns names without passing ownership.
    gchar *Name;
};

AtkObjectClass *ParentClass = nullptr;

GType CellType();

CellInstance *Cell(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, CellType(), CellInstance);
}

// The grid behind a cell, or nullptr when the grid is gone or the cell's row is.
GridAccessible *Grid(gpointer object) {
    CellInstance *cell = Cell(object);
    AtkObject *table = atk_object_get_parent(ATK_OBJECT(cell));
    GridAccessible *grid = table ? GridTableOwner(table) : nullptr;
    return grid && grid->Contains(cell->Col, cell->Row) ? grid : nullptr;
}

std::string Text(gpointer object) {
    GridAccessible *grid = Grid(object);
    return grid ? grid->CellText(Cell(object)->Col, Cell(object)->Row) : std::string();
}

const gchar *GetName(AtkObject *object) {
    CellInstance *cell = Cell(object);
    // Read first: a text that cannot be made leaves the last name standing.
    const std::string text = Text(object);
    g_free(cell->Name);
    cell->Name = g_strdup(text.c_str());
    return cell->Name;
}

gint GetIndexInParent(AtkObject *object) {
    return Cell(object)->Row * ColCount + Cell(object)->Col;
}

AtkStateSet *RefStateSet(AtkObject *object) {
    AtkStateSet *states = ParentClass->ref_state_set(object);
    if (GridAccessible *grid = Grid(object))
        grid->AddCellStates(Cell(object)->Col, Cell(object)->Row, states);
    else
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
}

// The cell editor, while it edits this cell, is the cell's one child.
AtkObject *Editor(AtkObject *object) {
    GridAccessible *grid = Grid(object);
    return grid ? grid->EditorOf(Cell(object)->Col, Cell(object)->Row) : nullptr;
}

gint GetNChildren(AtkObject *object) {
    return Editor(object) ? 1 : 0;
}

AtkObject *RefChild(AtkObject *object, gint index) {
    return GObjectRef<AtkObject>(index == 0 ? Editor(object) : nullptr).release();
}

void GetExtents(AtkComponent *component, gint *x, gint *y, gint *width, gint *height,
                AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    if (GridAccessible *grid = Grid(component))
        grid->CellExtents(Cell(component)->Col, Cell(component)->Row, coords, x, y, width, height);
}

void ComponentInit(gpointer table, gpointer) {
    auto *iface = static_cast<AtkComponentIface *>(table);
    iface->get_extents = BehindBarrier<&GetExtents>;
}

gint CharacterCount(AtkText *text) {
    return static_cast<gint>(g_utf8_strlen(Text(text).c_str(), -1));
}

gchar *GetText(AtkText *text, gint start, gint end) {
    const std::string whole = Text(text);
    const glong length = g_utf8_strlen(whole.c_str(), -1);
    // Offsets count characters, not bytes, and a negative end means the end of the text. end is
    // settled before start, which is clamped to it: of the six-byte "héllo", 2 to -1 becomes 2 to
    // 5 and gives "llo", while 9 to 3 becomes 3 to 3 and gives an empty string.
    if (end < 0 || end > length)
        end = static_cast<gint>(length);
    start = CLAMP(start, 0, end);
    return g_utf8_substring(whole.c_str(), start, end);
}

gunichar CharacterAt(AtkText *text, gint offset) {
    const std::string whole = Text(text);
    // g_utf8_offset_to_pointer checks no bounds, so offsets outside the text have to leave here;
    // the offset just past the last character gives 0 too.
    if (offset < 0 || offset >= g_utf8_strlen(whole.c_str(), -1))
        return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(whole.c_str(), offset));
}

// A cell holds one line: a character is the smallest unit, and every larger
// one (word, sentence, line) is taken as the whole text.
gchar *StringAt(AtkText *text, gint offset, bool character, gint *start, gint *end) {
    // In a text of four characters, a character at offset 1 gives the range 1 to 2, and offset 9
    // gives 4 to 4, an empty string.
    const gint length = CharacterCount(text);
    if (character) {
        *start = CLAMP(offset, 0, length);
        *end = MIN(*start + 1, length);
    } else {
        *start = 0;
        *end = length;
    }
    return GetText(text, *start, *end);
}

gchar *GetStringAtOffset(AtkText *text, gint offset, AtkTextGranularity granularity, gint *start,
                         gint *end) {
    return StringAt(text, offset, granularity == ATK_TEXT_GRANULARITY_CHAR, start, end);
}

gchar *GetTextAtOffset(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start,
                       gint *end) {
    return StringAt(text, offset, boundary == ATK_TEXT_BOUNDARY_CHAR, start, end);
}

gint GetCaretOffset(AtkText *) {
    return 0;
}

void TextInit(gpointer table, gpointer) {
    auto *iface = static_cast<AtkTextIface *>(table);
    iface->get_text = BehindBarrier<&GetText>;
    iface->get_character_count = BehindBarrier<&CharacterCount>;
    iface->get_character_at_offset = BehindBarrier<&CharacterAt>;
    iface->get_text_at_offset = BehindBarrier<&GetTextAtOffset>;
    iface->get_string_at_offset = BehindBarrier<&GetStringAtOffset>;
    iface->get_caret_offset = BehindBarrier<&GetCaretOffset>;
}

gboolean GetPosition(AtkTableCell *tableCell, gint *row, gint *column) {
    CellInstance *cell = Cell(tableCell);
    // Positions count data rows and columns, as the table does.
    if (!Grid(tableCell) || cell->Row < FixedRows || cell->Col < FixedCols)
        return FALSE;
    *row = cell->Row - FixedRows;
    *column = cell->Col - FixedCols;
    return TRUE;
}

gint OneCell(AtkTableCell *) {
    return 1;
}

GPtrArray *HeaderCells(AtkTableCell *tableCell, int col, int row) {
    GPtrArray *headers = g_ptr_array_new_full(1, DropObjectReference);
    if (GridAccessible *grid = Grid(tableCell))
        if (GObjectRef<AtkObject> header = grid->RefCell(col, row))
            g_ptr_array_add(headers, header.release());
    return headers;
}

GPtrArray *ColumnHeaderCells(AtkTableCell *tableCell) {
    return HeaderCells(tableCell, Cell(tableCell)->Col, 0);
}

GPtrArray *RowHeaderCells(AtkTableCell *tableCell) {
    return HeaderCells(tableCell, 0, Cell(tableCell)->Row);
}

AtkObject *GetTable(AtkTableCell *tableCell) {
    return GObjectRef<AtkObject>(atk_object_get_parent(ATK_OBJECT(tableCell))).release();
}

void TableCellInit(gpointer table, gpointer) {
    auto *iface = static_cast<AtkTableCellIface *>(table);
    iface->get_position = BehindBarrier<&GetPosition>;
    iface->get_column_span = BehindBarrier<&OneCell>;
    iface->get_row_span = BehindBarrier<&OneCell>;
    iface->get_column_header_cells = BehindBarrier<&ColumnHeaderCells>;
    iface->get_row_header_cells = BehindBarrier<&RowHeaderCells>;
    iface->get_table = BehindBarrier<&GetTable>;
}

void Finalize(GObject *object) {
    g_free(Cell(object)->Name);
    G_OBJECT_CLASS(ParentClass)->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
    ParentClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = BehindBarrier<&Finalize>;
    AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = BehindBarrier<&GetName>;
    atk->get_index_in_parent = BehindBarrier<&GetIndexInParent>;
    atk->ref_state_set = BehindBarrier<&RefStateSet>;
    atk->get_n_children = BehindBarrier<&GetNChildren>;
    atk->ref_child = BehindBarrier<&RefChild>;
}

GType CellType() {
    static const GType type = [] {
        const GType cell =
            RegisterDerivedType<CellInstance>(ATK_TYPE_OBJECT, "HaruvestGridCell", ClassInit);
        AddInterface(cell, ATK_TYPE_COMPONENT, ComponentInit);
        AddInterface(cell, ATK_TYPE_TEXT, TextInit);
        AddInterface(cell, ATK_TYPE_TABLE_CELL, TableCellInit);
        return cell;
    }();
    return type;
}

} // namespace

GObjectRef<AtkObject> NewGridCellAtk(AtkObject *table, int col, int row, AtkRole role) {
    auto cell = GObjectRef<CellInstance>::Adopt(
        static_cast<CellInstance *>(g_object_new(CellType(), nullptr)));
    cell->Col = col;
    cell->Row = row;
    cell->Object.role = role;
    atk_object_set_parent(ATK_OBJECT(cell.get()), table);
    return GObjectRef<AtkObject>::Adopt(ATK_OBJECT(cell.release()));
}
