#include "ui/grid/DigitsAlikeCheck.h"

#include <utility>

namespace {

// A neighbour that belongs to no script (space, punctuation, digits) takes
// the script of the text around it, which may choose another font, so those
// are tried after text of each script too.
const char *const Contexts[] = {"", "a", "本", "あ", "ア"};
const char *const StrongNeighbours[] = {"本", "株", "円", "あ", "ア", "　"};

} // namespace

DigitsAlikeCheck::DigitsAlikeCheck(Measure measure) : measure_(std::move(measure)) {
    // Each digit alone and beside each neighbour, on both sides.
    for (char c = ' '; c <= '~'; ++c) {
        const std::string neighbour(1, c);
        const bool strong = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        for (const std::string context : Contexts) {
            cases_.push_back({context + neighbour, ""});
            cases_.push_back({context, neighbour});
            if (strong)
                break;
        }
    }
    for (const std::string neighbour : StrongNeighbours) {
        cases_.push_back({neighbour, ""});
        cases_.push_back({"", neighbour});
    }
}

bool DigitsAlikeCheck::Holds(std::size_t index) const {
    const Case &c = cases_[index];
    const int zero = measure_(c.Left + "0" + c.Right);
    for (char digit = '1'; digit <= '9'; ++digit)
        if (measure_(c.Left + digit + c.Right) != zero)
            return false;
    return true;
}
