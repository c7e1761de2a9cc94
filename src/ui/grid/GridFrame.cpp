#include "ui/grid/GridFrame.h"

#include <utility>

#include "ui/gtk/DerivedType.h"
#include "ui/gtk/HandlerError.h"

namespace {

struct FrameInstance {
    GtkTable Table;
    GridFrame::BeforeLayout *BeforeLayout;
};

GtkWidgetClass *ParentClass = nullptr;

void SizeAllocate(GtkWidget *widget, GtkAllocation *allocation) {
    const GridFrame::BeforeLayout *beforeLayout =
        reinterpret_cast<FrameInstance *>(widget)->BeforeLayout;
    try {
        if (beforeLayout && *beforeLayout)
            (*beforeLayout)(*allocation);
    } catch (...) {
        ReportHandlerError();
    }
    ParentClass->size_allocate(widget, allocation);
}

void ClassInit(gpointer klass, gpointer) {
    ParentClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
    GTK_WIDGET_CLASS(klass)->size_allocate = SizeAllocate;
}

GType FrameType() {
    static const GType type =
        RegisterDerivedType<FrameInstance>(GTK_TYPE_TABLE, "HaruvestGridFrame", ClassInit);
    return type;
}

} // namespace

GridFrame::GridFrame()
    : widget_(GTK_WIDGET(
          g_object_new(FrameType(), "n-rows", 2, "n-columns", 2, "homogeneous", FALSE, nullptr))) {}

GridFrame::~GridFrame() {
    reinterpret_cast<FrameInstance *>(widget_.get())->BeforeLayout = nullptr;
}

void GridFrame::SetBeforeLayout(BeforeLayout beforeLayout) {
    beforeLayout_ = std::move(beforeLayout);
    reinterpret_cast<FrameInstance *>(widget_.get())->BeforeLayout = &beforeLayout_;
}
