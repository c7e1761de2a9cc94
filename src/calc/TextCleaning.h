#pragma once

#include <string>
#include <string_view>

// TrimText without a copy, for the parser that only looks at the text.
std::string_view TrimmedView(std::string_view text);

// StripCommas that copies only a text with a comma in it; any other text is
// viewed where it is.
class CommaFreeText {
  public:
    explicit CommaFreeText(std::string_view text);
    CommaFreeText(const CommaFreeText &) = delete;
    CommaFreeText &operator=(const CommaFreeText &) = delete;

    std::string_view View() const { return view_; }

  private:
    std::string stripped_;
    std::string_view view_;
};
