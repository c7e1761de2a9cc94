#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/grid/SteppedCheck.h"
#include "ui/grid/TextWidthEstimate.h"

// Whether a font composes texts as TextWidthEstimate sums them: texts of
// every printable ASCII character alone and beside Latin, Han and kana text,
// pairs and runs of characters that fonts kern, and Japanese text with the
// characters of no script it is written with, each laid out and held
// against its bounds.
class WidthBoundsCheck : public SteppedCheck {
  public:
    // The width of a text in the font, in the layout's own units.
    using Measure = std::function<int(const std::string &)>;

    WidthBoundsCheck(Measure measure, TextWidthEstimate &estimate);

  private:
    std::size_t CaseCount() const override { return cases_.size(); }
    bool Holds(std::size_t index) const override;

    Measure measure_;
    TextWidthEstimate &estimate_;
    std::vector<std::string> cases_;
};
