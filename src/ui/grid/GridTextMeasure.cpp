#include "ui/grid/GridTextMeasure.h"

#include <string>

#include "ui/grid/GridPainter.h"

namespace {

// The text whose height, plus a little air, gives every row its height.
constexpr const char *RowHeightSample = "Fj";
constexpr int RowHeightPadding = 7;

} // namespace

GridTextMeasure::GridTextMeasure(GtkWidget *widget)
    : layout_(GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(widget, ""))) {}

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

bool GridTextMeasure::DigitsDrawnAlike() const {
    if (digitsDrawnAlike_ >= 0)
        return digitsDrawnAlike_ == 1;
    const auto units = [this](const std::string &text) {
        SetText(layout_.get(), text);
        int width = 0;
        int height = 0;
        pango_layout_get_size(layout_.get(), &width, &height);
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

void GridTextMeasure::StyleChanged() {
    pango_layout_context_changed(layout_.get());
    digitsDrawnAlike_ = -1;
}
