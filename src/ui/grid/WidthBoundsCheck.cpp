#include "ui/grid/WidthBoundsCheck.h"

#include <utility>

namespace {

// Text of each script, and of none, for a character to stand beside.
const char *const Contexts[] = {"", "x", "A", "1", "本", "あ", "ア"};
// Characters that fonts often kern with their neighbours.
const char *const Kerning = "AFLPTVWYacefjkorvwxy.,-'\"/1";
// Japanese text as holdings name it, with the characters of no script that
// it is written with, alone and beside digits, blanks and Latin letters.
const char *const Japanese[] = {
    "株式会社",      "ホールディングス",
    "日本電信電話",  "ｶﾌﾞｼｷ",
    "あいうえお",    "ー・、。",
    "「本」",        "（株）",
    "【株】",        "１２３４５",
    "ＡＢＣ",        "　本　",
    "本 1,000円",    "ア1,000.5",
    "あア本",        "x本x",
    "AV本VA",        "1本2",
    "株々ゝヽ〃",    "本-2",
    "ア・イ",        "本ー",
    "100株 1,234円", "Ａ社B",
};

} // namespace

WidthBoundsCheck::WidthBoundsCheck(Measure measure, TextWidthEstimate &estimate)
    : measure_(std::move(measure)), estimate_(estimate) {
    for (char c = ' '; c <= '~'; ++c) {
        const std::string character(1, c);
        for (const std::string context : Contexts) {
            cases_.push_back(context + character);
            cases_.push_back(character + context);
            cases_.push_back(context + character + context);
        }
    }
    for (const char *left = Kerning; *left; ++left)
        for (const char *right = Kerning; *right; ++right)
            cases_.push_back(std::string{*left, *right, *left, *right});
    for (const std::string japanese : Japanese)
        for (const std::string context : Contexts)
            cases_.push_back(context + japanese + context);
}

bool WidthBoundsCheck::Holds(std::size_t index) const {
    const std::string &text = cases_[index];
    const WidthBounds bounds = estimate_.Bounds(text);
    const int width = measure_(text);
    return bounds.Least <= width && width <= bounds.Most;
}
