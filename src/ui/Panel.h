#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "ui/gtk/OwnedWidget.h"
#include "ui/gtk/SignalConnection.h"

// A raised panel with a one-pixel bevel and a caption centred both ways;
// controls placed on it keep fixed positions.
class TPanel {
  public:
    TPanel();

    GtkWidget *Widget() const { return box_.get(); }
    const std::string &Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    void SetBold();
    // Places a control at a position in pixels from the panel's top left.
    void Put(GtkWidget *control, int left, int top);
    // The order in which Tab visits the panel's controls.
    void SetTabOrder(const std::vector<GtkWidget *> &controls);

  private:
    bool OnExpose(GdkEventExpose *event);
    void DrawBevel(int width, int height);

    std::string caption_;
    OwnedWidget box_;
    // The box's child, which goes with it.
    GtkWidget *controls_;
    SignalConnection expose_;
};
