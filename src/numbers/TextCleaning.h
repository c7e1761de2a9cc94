#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// TrimText without a copy, for the parser that only looks at the text.
std::string_view TrimmedView(std::string_view text);

// StripCommas that copies only a text with a comma in it; any other text is
// viewed where it is. A price is short enough to be stripped in place.
class CommaFreeText {
  public:
    explicit CommaFreeText(std::string_view text);
    CommaFreeText(const CommaFreeText &) = delete;
    CommaFreeText &operator=(const CommaFreeText &) = delete;

    std::string_view View() const { return view_; }

  private:
    static constexpr std::size_t ShortText = 32;

    std::array<char, ShortText> short_;
    std::string long_;
    std::string_view view_;
};
