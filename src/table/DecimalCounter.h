#pragma once

#include <cstddef>
#include <string_view>

// A count in decimal digits that steps up by one: each step turns the last
// digit on and carries into the digits before it only where a 9 turns to 0,
// so counting rows costs no division a row.
class DecimalCounter {
  public:
    // Starts at 0.
    DecimalCounter() { digits_[Room - 1] = '0'; }

    std::string_view Text() const { return {digits_ + first_, Room - first_}; }

    void Step() {
        std::size_t at = Room;
        while (at > first_ && digits_[at - 1] == '9')
            digits_[--at] = '0';
        if (at == first_)
            digits_[--first_] = '1';
        else
            ++digits_[at - 1];
    }

  private:
    // Room for every count that an unsigned 64-bit integer holds.
    static constexpr std::size_t Room = 20;
    char digits_[Room];
    std::size_t first_ = Room - 1;
};
