/*
 * Paints a panel by hand on an event box, with a fixed container inside it for the controls. The
 * constructor nests the two widgets and routes the box's expose event to OnExpose, which paints in
 * layers: background, bevel, caption, then the controls. SetCaption and SetBold draw nothing
 * themselves; they change state and queue a redraw, and the next expose shows the result.
 */
#include "ui/Panel.h"

#include <memory>

#include "ui/gtk/GObjectRef.h"
#include "ui/gtk/Signal.h"

TPanel::TPanel() : box_(gtk_event_box_new()), controls_(gtk_fixed_new()) {
    gtk_widget_set_app_paintable(box_.get(), TRUE);
    gtk_container_add(GTK_CONTAINER(box_.get()), controls_);
    gtk_widget_show(controls_);
    expose_ = ConnectSignal<&TPanel::OnExpose>(box_.get(), "expose-event", this);
}

void TPanel::SetCaption(const std::string &caption) {
    caption_ = caption;
    // The caption is all a panel says, so it is its name to a screen reader,
    // which hears of each change through the name's change event.
    atk_object_set_name(gtk_widget_get_accessible(box_.get()), caption.c_str());
    gtk_widget_queue_draw(box_.get());
}

void TPanel::SetBold() {
    // The font description belongs to the box's style, which other widgets may share, so the
    // weight is changed on a copy.
    const std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
        pango_font_description_copy(gtk_widget_get_style(box_.get())->font_desc),
        &pango_font_description_free);
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    gtk_widget_modify_font(box_.get(), font.get());
    gtk_widget_queue_draw(box_.get());
}

void TPanel::Put(GtkWidget *control, int left, int top) {
    gtk_fixed_put(GTK_FIXED(controls_), control, left, top);
}

void TPanel::SetTabOrder(const std::vector<GtkWidget *> &controls) {
    GList *chain = nullptr;
    // Prepending from the back keeps the given order: for A, B, C the list grows as C, then B C,
    // then A B C.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        chain = g_list_prepend(chain, *it);
    gtk_container_set_focus_chain(GTK_CONTAINER(controls_), chain);
    // GTK keeps its own copy of the chain, so the list is freed here; the widgets in it are
    // untouched.
    g_list_free(chain);
}

void TPanel::DrawBevel(int width, int height) {
    GtkStyle *style = gtk_widget_get_style(box_.get());
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(
        gdk_cairo_create(gtk_widget_get_window(box_.get())), &cairo_destroy);
    cairo_t *cr = context.get();
    cairo_set_line_width(cr, 1.0);
    // Half-pixel offsets put each line on exactly one row or column of pixels.
    const GdkColor &light = style->light[GTK_STATE_NORMAL];
    // GdkColor channels run from 0 to 65535, cairo's from 0 to 1.
    cairo_set_source_rgb(cr, light.red / 65535.0, light.green / 65535.0, light.blue / 65535.0);
    cairo_move_to(cr, 0.5, height - 0.5);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, width - 0.5, 0.5);
    cairo_stroke(cr);
    const GdkColor &dark = style->dark[GTK_STATE_NORMAL];
    cairo_set_source_rgb(cr, dark.red / 65535.0, dark.green / 65535.0, dark.blue / 65535.0);
    // Light on the left and top, dark on the right and bottom, makes the panel look raised. At a
    // width of 100 the right line lies at 99.5 and fills the last column, 99.
    cairo_move_to(cr, width - 0.5, 0.5);
    cairo_line_to(cr, width - 0.5, height - 0.5);
    cairo_line_to(cr, 0.5, height - 0.5);
    cairo_stroke(cr);
}

bool TPanel::OnExpose(GdkEventExpose *event) {
    GtkWidget *box = box_.get();
    GdkWindow *window = gtk_widget_get_window(box);
    GtkStyle *style = gtk_widget_get_style(box);
    GtkAllocation allocation;
    gtk_widget_get_allocation(box, &allocation);
    const int width = allocation.width;
    const int height = allocation.height;
    gtk_paint_flat_box(style, window, GTK_STATE_NORMAL, GTK_SHADOW_NONE, &event->area, box, "", 0,
                       0, width, height);
    DrawBevel(width, height);
    if (!caption_.empty()) {
        // The layout takes the box's current font, so a caption set before SetBold turns bold too.
        const auto layout =
            GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(box, caption_.c_str()));
        int textWidth = 0;
        int textHeight = 0;
        pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
        // A 50-pixel text in a 200-pixel panel starts at 75; a 260-pixel one starts at -30 and
        // loses both ends equally.
        gtk_paint_layout(style, window, GTK_STATE_NORMAL, TRUE, &event->area, box, "label",
                         (width - textWidth) / 2, (height - textHeight) / 2, layout.get());
    }
    // Returning true stops GTK's own expose handler, which would have passed the event to the
    // child, so it is passed on here, last, to draw the controls over the background.
    gtk_container_propagate_expose(GTK_CONTAINER(box), controls_, event);
    return true;
}
