#include "ui/grid/GridTextMeasure.h"

#include <string>

#include "ui/grid/GridPainter.h"

namespace {

// The text whose height, plus a little air, gives every row its height.
constexpr const char *RowHeightSample = "Fj";
constexpr int RowHeightPadding = 7;

} // namespace

GridTextMeasure::GridTextMeasure(GtkWidget *widget)
    : layout_(GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(widget, ""))),
      digitsCheck_([this](const std::string &text) { return Units(text); }) {}

namespace {

void SetText(PangoLayout *layout, const std::string &text) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
}

} // namespace

int GridTextMeasure::TextWidth(std::string_view text) const {
    SetText(layout_.get(), ShownCellText(text));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout_.get(), &width, &height);
    return width;
}

int GridTextMeasure::RowHeight() const {
    pango_layout_set_text(layout_.get(), RowHeightSample, -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout_.get(), &width, &height);
    return height + RowHeightPadding;
}

int GridTextMeasure::Units(const std::string &text) const {
    SetText(layout_.get(), text);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout_.get(), &width, &height);
    return width;
}

bool GridTextMeasure::DigitsDrawnAlike() const {
    return digitsCheck_.Finish();
}

bool GridTextMeasure::StepDigitsCheck() const {
    // About a millisecond of layouts at a time.
    return digitsCheck_.Step(20);
}

void GridTextMeasure::StyleChanged() {
    pango_layout_context_changed(layout_.get());
    digitsCheck_.Restart();
}
