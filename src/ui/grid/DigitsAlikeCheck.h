#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Whether a font draws every ASCII digit with one width, alone, in runs of
// Latin, Han and kana text and beside every printable ASCII character and
// common Japanese ones, so that texts that differ only in their digits are
// equally wide. Thousands of texts are laid out to know, so the check can be
// taken a few cases at a time while the window is idle, or at once.
class DigitsAlikeCheck {
  public:
    // The width of a text in the font, in the layout's own units.
    using Measure = std::function<int(const std::string &)>;

    explicit DigitsAlikeCheck(Measure measure);

    // Known once every case held, or one did not.
    std::optional<bool> Result() const { return result_; }
    // Takes up to this many more cases; whether the answer is known now.
    bool Step(std::size_t cases);
    bool Finish();
    // A new font: the answer has to be found again.
    void Restart();

  private:
    // Each digit against the zero in the same place, with this text on
    // either side of it.
    struct Case {
        std::string Left;
        std::string Right;
    };
    bool Holds(const Case &c) const;

    Measure measure_;
    std::vector<Case> cases_;
    std::size_t next_ = 0;
    std::optional<bool> result_;
};
