#pragma once

#include <cstddef>
#include <optional>

// A check of a font that lays out thousands of cases, so that it can be
// taken a few cases at a time while the window is idle, or at once: it
// holds when every case holds, and fails at the first case that does not.
class SteppedCheck {
  public:
    virtual ~SteppedCheck() = default;

    // Known once every case held, or one did not.
    std::optional<bool> Result() const { return result_; }
    // Takes up to this many more cases; whether the answer is known now.
    bool Step(std::size_t cases);
    bool Finish();
    // A new font: the answer has to be found again.
    void Restart();

  protected:
    virtual std::size_t CaseCount() const = 0;
    virtual bool Holds(std::size_t index) const = 0;

  private:
    std::size_t next_ = 0;
    std::optional<bool> result_;
};
