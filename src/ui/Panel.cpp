/*
 * Paints a container panel by hand: background, bevel, a caption centred in the whole area, and
 * last the child controls, so that they lie over the caption. Children sit at pixel positions
 * inside controls_, which fills the panel. The caption and font setters only queue a redraw;
 * on_expose_event does the drawing.
 */
#include "ui/Panel.h"

#include <cairomm/context.h>

TPanel::TPanel() {
    // Leaves the background to on_expose_event instead of GTK's own fill.
    set_app_paintable(true);
    add(controls_);
    controls_.show();
}

void TPanel::SetCaption(const std::string &caption) {
    caption_ = caption;
    // The caption is all a panel says, so it is its name to a screen reader,
    // which hears of each change through the name's change event.
    get_accessible()->set_name(caption);
    queue_draw();
}

void TPanel::SetBold() {
    Pango::FontDescription font = get_style()->get_font();
    font.set_weight(Pango::WEIGHT_BOLD);
    modify_font(font);
    queue_draw();
}

void TPanel::Put(Gtk::Widget &control, int left, int top) {
    controls_.put(control, left, top);
}

void TPanel::SetTabOrder(const std::vector<Gtk::Widget *> &controls) {
    std::vector<Gtk::Widget *> chain(controls.begin(), controls.end());
    controls_.set_focus_chain(Glib::ListHandle<Gtk::Widget *>(chain));
}

// Light runs up the left side and across the top, dark down the right side and along the bottom,
// so the panel looks raised.
void TPanel::DrawBevel(int width, int height) {
    const auto style = get_style();
    auto cr = get_window()->create_cairo_context();
    cr->set_line_width(1.0);
    // Half-pixel offsets put each line on exactly one row or column of pixels.
    const Gdk::Color light = style->get_light(Gtk::STATE_NORMAL);
    cr->set_source_rgb(light.get_red_p(), light.get_green_p(), light.get_blue_p());
    cr->move_to(0.5, height - 0.5);
    cr->line_to(0.5, 0.5);
    cr->line_to(width - 0.5, 0.5);
    cr->stroke();
    const Gdk::Color dark = style->get_dark(Gtk::STATE_NORMAL);
    cr->set_source_rgb(dark.get_red_p(), dark.get_green_p(), dark.get_blue_p());
    cr->move_to(width - 0.5, 0.5);
    cr->line_to(width - 0.5, height - 0.5);
    cr->line_to(0.5, height - 0.5);
    cr->stroke();
}

bool TPanel::on_expose_event(GdkEventExpose *event) {
    const auto window = get_window();
    const int width = get_allocation().get_width();
    const int height = get_allocation().get_height();
    const Gdk::Rectangle area(&event->area);
    get_style()->paint_flat_box(window, Gtk::STATE_NORMAL, Gtk::SHADOW_NONE, area, *this, "", 0, 0,
                                width, height);
    DrawBevel(width, height);
    if (!caption_.empty()) {
        const auto layout = create_pango_layout(caption_);
        int textWidth = 0;
        int textHeight = 0;
        layout->get_pixel_size(textWidth, textHeight);
        // A caption wider than the panel starts at a negative offset and loses both ends evenly:
        // 140 pixels of text in 100 start at -20.
        get_style()->paint_layout(window, Gtk::STATE_NORMAL, true, area, *this, "label",
                                  (width - textWidth) / 2, (height - textHeight) / 2, layout);
    }
    // This handler replaces the container's own, which would pass the event on; without this call,
    // children that have no window of their own would stay unpainted.
    propagate_expose(controls_, event);
    return true;
}
