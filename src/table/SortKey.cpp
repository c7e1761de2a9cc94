/*
 * Turns a cell's text into its number, stripping commas only when there is one.
 */
#include "table/SortKey.h"

#include <cstring>

#include "numbers/NumberText.h"

Extended SortKey(std::string_view text) {
    if (std::memchr(text.data(), ',', text.size()))
        return ParseNumberOr(StripCommas(text), 0);
    return ParseNumberOr(text, 0);
}
