#include "ui/grid/GridTextMeasure.h"

#include <string>

#include "ui/grid/GridPainter.h"

namespace {

// The text whose height, plus a little air, gives every row its height.
constexpr const char *RowHeightSample = "Fj";
constexpr int RowHeightPadding = 7;

} // namespace

GridTextMeasure::GridTextMeasure(Gtk::Widget &widget) : layout_(widget.create_pango_layout("")) {}

int GridTextMeasure::TextWidth(std::string_view text) const {
    layout_->set_text(ShownCellText(text));
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    return width;
}

int GridTextMeasure::RowHeight() const {
    layout_->set_text(RowHeightSample);
    int width = 0;
    int height = 0;
    layout_->get_pixel_size(width, height);
    return height + RowHeightPadding;
}

bool GridTextMeasure::DigitsDrawnAlike() const {
    if (digitsDrawnAlike_ >= 0)
        return digitsDrawnAlike_ == 1;
    const auto units = [this](const std::string &text) {
        layout_->set_text(text);
        int width = 0;
        int height = 0;
        layout_->get_size(width, height);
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
    layout_->context_changed();
    digitsDrawnAlike_ = -1;
}
