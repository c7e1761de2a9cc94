#include "ui/grid/GridCanvas.h"

#include "ui/grid/GridAccessible.h"
#include "ui/gtk/DerivedType.h"
#include "ui/gtk/HandlerError.h"

namespace {

// A fixed container whose accessible object the grid can supply.
struct CanvasInstance {
    GtkFixed Fixed;
    GridAccessible *Accessible;
};

GtkWidgetClass *ParentClass = nullptr;

AtkObject *GetAccessible(GtkWidget *widget) {
    GridAccessible *accessible = reinterpret_cast<CanvasInstance *>(widget)->Accessible;
    AtkObject *object = nullptr;
    try {
        object = accessible ? accessible->Object() : nullptr;
    } catch (...) {
        ReportHandlerError();
    }
    // Either way the object stays the widget's; the caller takes no reference.
    return object ? object : ParentClass->get_accessible(widget);
}

void ClassInit(gpointer klass, gpointer) {
    ParentClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
    GTK_WIDGET_CLASS(klass)->get_accessible = GetAccessible;
}

GType CanvasType() {
    static const GType type =
        RegisterDerivedType<CanvasInstance>(GTK_TYPE_FIXED, "HaruvestGridCanvas", ClassInit);
    return type;
}

} // namespace

GridCanvas::GridCanvas() : widget_(GTK_WIDGET(g_object_new(CanvasType(), nullptr))) {}

void GridCanvas::SetAccessible(GridAccessible *accessible) {
    reinterpret_cast<CanvasInstance *>(widget_.get())->Accessible = accessible;
}
