// Feeds arbitrary settings content through parsing, integer lookups and the
// writer, which must neither crash nor hang on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/IniContent.h"
#include "app/IniText.h"
#include "app/LineEncoder.h"

namespace {

LineList SplitAtLineBreaks(std::string_view data) {
    LineList lines;
    std::size_t start = 0;
    while (start <= data.size()) {
        const auto end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(data.substr(start));
            break;
        }
        lines.emplace_back(data.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char *>(bytes), size);
    (void)ParseIniInteger(data);

    const LineList lines = SplitAtLineBreaks(data);
    IniContent content = IniContent::FromLines(lines);
    for (const char *key : {"銘柄No", "銘柄", "保有株数", "取得単価", "予想1株配当"}) {
        (void)content.ReadInteger("SBI", key, 0);
    }
    if (!lines.empty()) {
        // Names taken from the input reach the lookups with every odd byte.
        (void)content.ReadInteger(lines.front(), lines.back(), 0);
        content.SetValue(lines.front(), "銘柄No", "1");
    }

    const LineList written = content.ToLines();
    if (IniContent::FromLines(written).ToLines() != written) {
        __builtin_trap(); // a rewrite must read back as the same content
    }
    for (const auto encoding : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                TextEncoding::Utf16BE}) {
        (void)EncodeLines(encoding, written);
    }
    return 0;
}
