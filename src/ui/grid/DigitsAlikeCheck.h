#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/grid/SteppedCheck.h"

// Whether a font draws every ASCII digit with one width, alone, in runs of
// Latin, Han and kana text and beside every printable ASCII character and
// common Japanese ones, so that texts that differ only in their digits are
// equally wide.
class DigitsAlikeCheck : public SteppedCheck {
  public:
    // The width of a text in the font, in the layout's own units.
    using Measure = std::function<int(const std::string &)>;

    explicit DigitsAlikeCheck(Measure measure);

  private:
    // Each digit against the zero in the same place, with this text on
    // either side of it.
    struct Case {
        std::string Left;
        std::string Right;
    };
    std::size_t CaseCount() const override { return cases_.size(); }
    bool Holds(std::size_t index) const override;

    Measure measure_;
    std::vector<Case> cases_;
};
