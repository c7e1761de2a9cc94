/*
 * Links two GTK adjustments and their scroll bars to a GridGeometry in both directions. A position
 * the grid sets goes into the geometry first and is then copied to the adjustments, while a
 * position from a bar comes back through FollowBars. GTK emits "value-changed" while an adjustment
 * is being written, so both writers, UpdateRanges and ShowPosition, hold setting_ true around the
 * write and FollowBars ignores what arrives meanwhile. ChooseBars decides only which bars are
 * visible and leaves their ranges to UpdateRanges.
 */
#include "ui/grid/GridScrolling.h"

#include <algorithm>

namespace {

// A scroll bar re-lays itself out on every reconfiguration, which would
// request another allocation from within the allocation: only real changes go in.
void Configure(GtkAdjustment *adjustment, int value, int upper, int step, int page) {
    // A page move is one step short of a page, so some of the old view stays visible: page 100 and
    // step 20 give 80, while page 30 gives 20, as it never drops below a step.
    const int pageIncrement = std::max(step, page - step);
    if (gtk_adjustment_get_value(adjustment) == value &&
        gtk_adjustment_get_upper(adjustment) == upper &&
        gtk_adjustment_get_page_size(adjustment) == page &&
        gtk_adjustment_get_step_increment(adjustment) == step &&
        gtk_adjustment_get_page_increment(adjustment) == pageIncrement)
        return;
    gtk_adjustment_configure(adjustment, value, 0, upper, step, pageIncrement, page);
}

void SetVisible(GtkWidget *bar, bool visible) {
    if (bool(gtk_widget_get_visible(bar)) != visible)
        gtk_widget_set_visible(bar, visible);
}

} // namespace

GridScrolling::GridScrolling(GridGeometry &geometry)
    : geometry_(geometry), horizontal_(GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 0, 1, 10, 0))),
      vertical_(GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 0, 1, 10, 0))),
      hbar_(gtk_hscrollbar_new(horizontal_.get())), vbar_(gtk_vscrollbar_new(vertical_.get())) {
    // The scroll bars are worked with the mouse only, so Tab goes from the
    // grid straight to the next control.
    for (GtkWidget *bar : {hbar_.get(), vbar_.get()}) {
        gtk_widget_set_can_focus(bar, FALSE);
        // Keeps a gtk_widget_show_all on a parent from revealing a bar that ChooseBars has hidden.
        gtk_widget_set_no_show_all(bar, TRUE);
    }
}

void GridScrolling::ChooseBars(const GtkAllocation &allocation) {
    // Each scroll bar takes room from the other direction, so the decision
    // settles after two rounds.
    GtkRequisition bar;
    gtk_widget_size_request(vbar_.get(), &bar);
    const int barWidth = bar.width;
    gtk_widget_size_request(hbar_.get(), &bar);
    const int barHeight = bar.height;
    const int pageWidth = allocation.width - geometry_.ColWidth(0);
    const int pageHeight = allocation.height - geometry_.RowHeight();
    bool needH = false;
    bool needV = false;
    // With a page of 100 by 100, bars 15 thick and content 90 by 120, round one finds only the
    // vertical bar needed; round two then sees 90 > 85 and adds the horizontal one.
    for (int round = 0; round < 2; ++round) {
        needH = geometry_.ScrollableWidth() > pageWidth - (needV ? barWidth : 0);
        needV = geometry_.ScrollableHeight() > pageHeight - (needH ? barHeight : 0);
    }
    SetVisible(hbar_.get(), needH);
    SetVisible(vbar_.get(), needV);
}

void GridScrolling::UpdateRanges() {
    setting_ = true;
    const int rowHeight = geometry_.RowHeight();
    Configure(horizontal_.get(), geometry_.ScrollX(), geometry_.ScrollableWidth(), rowHeight,
              geometry_.PageWidth());
    Configure(vertical_.get(), geometry_.ScrollY(), geometry_.ScrollableHeight(), rowHeight,
              geometry_.PageHeight());
    setting_ = false;
}

void GridScrolling::ScrollBy(int dx, int dy) {
    geometry_.SetScroll(geometry_.ScrollX() + dx, geometry_.ScrollY() + dy);
    ShowPosition();
}

void GridScrolling::ScrollToShow(int col, int row) {
    geometry_.ScrollToShow(col, row);
    ShowPosition();
}

bool GridScrolling::FollowBars() {
    if (setting_)
        return false;
    // Adjustments hold doubles, so a fraction of a pixel is cut off here.
    geometry_.SetScroll(static_cast<int>(gtk_adjustment_get_value(horizontal_.get())),
                        static_cast<int>(gtk_adjustment_get_value(vertical_.get())));
    return true;
}

void GridScrolling::ShowPosition() {
    setting_ = true;
    gtk_adjustment_set_value(horizontal_.get(), geometry_.ScrollX());
    gtk_adjustment_set_value(vertical_.get(), geometry_.ScrollY());
    setting_ = false;
}
