/*
 * Measures texts through one shared PangoLayout, in pixels for cells and row height and in Pango
 * units for the width estimate and the font checks. The estimate and the checks call back into
 * Units and Laid for the texts they need laid out. Every measurement replaces the layout's text,
 * so a result must be read before the next one starts.
 */
#include "ui/grid/GridTextMeasure.h"

#include <string>

#include "ui/grid/GridPainter.h"

namespace {

// The text whose height, plus a little air, gives every row its height.
constexpr const char *RowHeightSample = "Fj";
constexpr int RowHeightPadding = 7;

} // namespace

// The callbacks capture this, so the object must stay at its address. The bounds check also takes
// estimate_, which therefore has to be declared before it.
GridTextMeasure::GridTextMeasure(GtkWidget *widget)
    : layout_(GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(widget, ""))),
      digitsCheck_([this](const std::string &text) { return Units(text); }),
      estimate_([this](const std::string &text) { return Laid(text); }),
      boundsCheck_([this](const std::string &text) { return Units(text); }, estimate_) {}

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

WidthBounds GridTextMeasure::TextBounds(std::string_view text) const {
    return estimate_.Bounds(text);
}

bool GridTextMeasure::BoundsSameForDigits() const {
    return estimate_.DigitsInterchangeable();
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

TextWidthEstimate::Laid GridTextMeasure::Laid(const std::string &text) const {
    TextWidthEstimate::Laid laid{Units(text)};
    // Units has just put the text into the layout, so this line belongs to it. Runs are in visual
    // order, which makes the last glyph of the last run the rightmost one; an empty text has no
    // runs and returns its width alone.
    PangoLayoutLine *line = pango_layout_get_line_readonly(layout_.get(), 0);
    GSList *last = line ? g_slist_last(line->runs) : nullptr;
    if (!last)
        return laid;
    const auto *run = static_cast<const PangoGlyphItem *>(last->data);
    if (run->glyphs->num_glyphs == 0)
        return laid;
    const PangoGlyph glyph = run->glyphs->glyphs[run->glyphs->num_glyphs - 1].glyph;
    laid.Font = run->item->analysis.font;
    laid.Glyph = glyph;
    hb_font_t *font = pango_font_get_hb_font(run->item->analysis.font);
    // A glyph that stands for a character the font lacks joins nothing.
    if (!font || (glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
        return laid;
    const GlyphJoins::Facts facts = joins_.Of(font, glyph);
    laid.Kerns = facts.Kerns;
    laid.Joins = facts.Joins;
    return laid;
}

bool GridTextMeasure::DigitsDrawnAlike() const {
    return digitsCheck_.Finish();
}

bool GridTextMeasure::BoundsHold() const {
    return boundsCheck_.Finish();
}

bool GridTextMeasure::StepFontChecks() const {
    // About a millisecond of layouts at a time.
    return digitsCheck_.Step(20) && boundsCheck_.Step(20);
}

void GridTextMeasure::StyleChanged() {
    // Comes first, so that whatever the restarted estimate and checks measure next is laid out
    // with the new font.
    pango_layout_context_changed(layout_.get());
    digitsCheck_.Restart();
    estimate_.Restart();
    boundsCheck_.Restart();
}
