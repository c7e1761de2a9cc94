#pragma once

#include <string>

#include <gtkmm.h>

// A raised panel with a one-pixel bevel and a caption centred both ways;
// controls placed on it keep fixed positions.
class TPanel : public Gtk::EventBox {
  public:
    TPanel();

    const std::string &Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    void SetBold();
    // Places a control at a position in pixels from the panel's top left.
    void Put(Gtk::Widget &control, int left, int top);
    // The order in which Tab visits the panel's controls.
    void SetTabOrder(const std::vector<Gtk::Widget *> &controls);

  protected:
    bool on_expose_event(GdkEventExpose *event) override;

  private:
    void DrawBevel(int width, int height);

    std::string caption_;
    Gtk::Fixed controls_;
};
