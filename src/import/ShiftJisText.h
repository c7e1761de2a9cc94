#pragma once

#include <memory>
#include <string_view>
#include <vector>

// The broker exports its holdings in Shift_JIS (as CP932), and such a file
// may still hold a stray byte that no character set decodes. A file that is
// valid UTF-8 is left as it is; any other is converted from CP932 when that
// leaves fewer undecodable bytes than reading it as UTF-8 does, each
// undecodable byte becoming U+FFFD; otherwise it is left as it is.
//
// Line breaks, delimiters and quotes never occur inside a Shift_JIS
// character, and an undecodable byte is replaced alone, so a line can be
// split before it is converted and only the fields wanted converted, each
// on its own: the import never holds a converted copy of the whole file.
class ShiftJisFields {
  public:
    // Chooses the reading for the lines of text; an empty text, as for a
    // file that was UTF-16, is left as it is.
    explicit ShiftJisFields(std::string_view text);
    ~ShiftJisFields();
    ShiftJisFields(const ShiftJisFields &) = delete;
    ShiftJisFields &operator=(const ShiftJisFields &) = delete;

    // A field or line of the text in the reading chosen; valid until the
    // next call.
    std::string_view Decoded(std::string_view bytes);

  private:
    class Decoder;
    std::unique_ptr<Decoder> decoder_;
    std::vector<char> decoded_;
};
