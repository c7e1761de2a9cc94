#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/PlainLine.h"
#include "files/RowText.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Where the fast path of loading takes the bytes as a line, it must cut the
// line that runs to the first CR or LF as the general walk cuts it, and leave
// the bytes as they were.
void RequireFastPathAlike(std::string_view bytes) {
    const std::string text(bytes);
    std::vector<FieldRun> runs(4);
    const std::optional<PlainLine> plain = SplitPlainLine(text.data(), text.size(), runs);
    Require(text == bytes);
    if (!plain)
        return;
    std::string line(bytes.substr(0, std::min(bytes.find_first_of("\r\n"), bytes.size())));
    std::vector<FieldRun> general(runs.size());
    const InPlaceSplit split = SplitRowTextInPlace(line.data(), line.size(), general);
    Require(plain->Length == line.size() && plain->Split.Fields == split.Fields &&
            plain->Split.IsJoinedText == split.IsJoinedText);
    for (std::size_t i = 0; i < std::min(split.Fields, runs.size()); ++i)
        Require(text.substr(runs[i].Offset, runs[i].Size) ==
                line.substr(general[i].Offset, general[i].Size));
}

} // namespace

// Splits any bytes in both modes, then checks the round trip: joining the
// fields and splitting the text again in the same mode gives the same fields.
// Blanks, line breaks included, are always quoted and so come back. The one
// exception is a single empty field, which is written as the empty text, and
// that reads as no fields at all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (bool strict : {false, true}) {
        FieldList fields;
        SplitRowText(text, strict, fields);
        Require(!text.empty() || fields.empty());
        FieldList again;
        SplitRowText(JoinRowText(fields), strict, again);
        if (fields.size() == 1 && fields[0].empty())
            Require(again.empty());
        else
            Require(again == fields);
    }
    RequireFastPathAlike(text);
    return 0;
}
