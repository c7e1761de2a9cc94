#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/RowText.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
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
    return 0;
}
