#include "ui/grid/TextWidthEstimate.h"

#include <limits>
#include <utility>

#include <glib.h>

#include "text/Utf8.h"
#include "ui/grid/GridPainter.h"

namespace {

constexpr char32_t BasicPlaneEnd = 0x10000;

// Characters of each script for a character of no script to stand beside:
// such a character takes the script of the text around it, which may choose
// another font for it. The first that the font neither kerns nor joins is
// taken, so that it adds nothing to the character measured.
const std::vector<std::vector<const char *>> RunContexts = {
    {""},
    {"x", "l", "m", "n", "H", "I"},
    {"本", "一", "日"},
    {"あ", "ゝ", "ゞ", "ゟ", "ゐ", "ゑ"},
    {"ア", "ホ", "ヽ", "ヾ", "ヿ", "ヰ", "ヱ"},
};

bool IsAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr WidthBounds AnyWidth{0, std::numeric_limits<std::int64_t>::max()};

} // namespace

TextWidthEstimate::TextWidthEstimate(Measure measure) : measure_(std::move(measure)) {}

void TextWidthEstimate::Restart() {
    facts_.clear();
    contexts_.clear();
    asciiAdvances_.clear();
    aloneAdvances_.clear();
    advances_.clear();
    asciiKernings_.clear();
    kernings_.clear();
}

const std::string &TextWidthEstimate::Context(Run run) {
    if (contexts_.empty()) {
        for (const auto &candidates : RunContexts) {
            contexts_.emplace_back(candidates.front());
            for (const char *candidate : candidates) {
                const Laid laid = measure_(candidate);
                if (!laid.Kerns && !laid.Joins) {
                    contexts_.back() = candidate;
                    break;
                }
            }
            contextWidths_[contexts_.size() - 1] = measure_(contexts_.back()).Width;
        }
    }
    return contexts_[run];
}

TextWidthEstimate::Laid TextWidthEstimate::InRun(Run run, const std::string &text) {
    Laid laid = measure_(Context(run) + text);
    laid.Width -= contextWidths_[run];
    return laid;
}

TextWidthEstimate::CharFacts TextWidthEstimate::AsciiFacts(char32_t c) {
    if (c < 0x20 || c == 0x7F)
        return {Undescribed, NoScript};
    if (IsAsciiLetter(c))
        return {Strong, Latin};
    // Brackets take the script of the text they open in, whatever comes
    // between them.
    const bool paired = c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' ||
                        c == '<' || c == '>';
    return {paired ? Paired : ScriptLess, NoScript, c == ' '};
}

TextWidthEstimate::CharFacts TextWidthEstimate::Facts(char32_t c) {
    if (!facts_.empty() && facts_[c].What != NotSeen) [[likely]]
        return facts_[c];
    return LearnFacts(c);
}

TextWidthEstimate::CharFacts TextWidthEstimate::LearnFacts(char32_t c) {
    if (facts_.empty()) {
        facts_.resize(BasicPlaneEnd);
        for (char32_t ascii = 0; ascii < 0x80; ++ascii)
            facts_[ascii] = AsciiFacts(ascii);
    }
    CharFacts &facts = facts_[c];
    if (facts.What != NotSeen)
        return facts;
    facts.What = Undescribed;
    switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_PRIVATE_USE:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return facts;
    case G_UNICODE_OPEN_PUNCTUATION:
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_INITIAL_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
        if (g_unichar_get_script(c) == G_UNICODE_SCRIPT_COMMON)
            facts.What = Paired;
        return facts;
    default:
        break;
    }
    switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_COMMON:
        facts.What = ScriptLess;
        facts.Blank = g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR;
        break;
    case G_UNICODE_SCRIPT_HAN:
        facts = {Strong, Han};
        break;
    case G_UNICODE_SCRIPT_HIRAGANA:
        facts = {Strong, Hiragana};
        break;
    case G_UNICODE_SCRIPT_KATAKANA:
        facts = {Strong, Katakana};
        break;
    default:
        // Latin beyond ASCII and the other scripts are left to the layout.
        break;
    }
    return facts;
}

// A character of a script has its advance alone; one of no script has the
// advance it has in the run.
const TextWidthEstimate::Advance &TextWidthEstimate::AdvanceOf(char32_t c, Run run) {
    Advance *advance = nullptr;
    if (c < 0x80) {
        if (asciiAdvances_.empty())
            asciiAdvances_.resize(RunCount * 0x80);
        advance = &asciiAdvances_[run * 0x80 + c];
    } else if (run == NoScript) {
        if (aloneAdvances_.empty())
            aloneAdvances_.resize(BasicPlaneEnd);
        advance = &aloneAdvances_[c];
    } else {
        advance = &advances_[std::uint64_t{c} * RunCount + run];
    }
    if (advance->Width == NotLaidOut) [[unlikely]]
        *advance = Lay(c, run);
    return *advance;
}

TextWidthEstimate::Advance TextWidthEstimate::Lay(char32_t c, Run run) {
    std::string text;
    AppendUtf8(text, c);
    const Laid alone = measure_(text);
    if (run == NoScript)
        return {alone.Width, alone.Kerns, alone.Joins};
    // Drawn as alone, it is as wide as alone; only in another font or as
    // another glyph does it take the width it has beside the run's text,
    // which the font does not kern with it.
    const Laid inRun = InRun(run, text);
    if (inRun.Font == alone.Font && inRun.Glyph == alone.Glyph)
        return {alone.Width, alone.Kerns, alone.Joins};
    return {inRun.Width, inRun.Kerns, inRun.Joins};
}

// What the pair adds to the advances of its two characters.
bool TextWidthEstimate::DigitsInterchangeable() {
    for (int r = NoScript; r < RunCount; ++r) {
        const Run run = static_cast<Run>(r);
        const Advance zero = AdvanceOf('0', run);
        const int afterBlank = Kerning(' ', '0', run);
        for (char32_t digit = '0'; digit <= '9'; ++digit) {
            const Advance &advance = AdvanceOf(digit, run);
            if (advance.Width != zero.Width || advance.Kerns || advance.Joins ||
                Kerning(' ', digit, run) != afterBlank)
                return false;
        }
    }
    return true;
}

int TextWidthEstimate::Kerning(char32_t left, char32_t right, Run run) {
    int *kerning = nullptr;
    if (left < 0x80 && right < 0x80) {
        if (asciiKernings_.empty())
            asciiKernings_.assign(RunCount * 0x80 * 0x80, std::numeric_limits<int>::min());
        kerning = &asciiKernings_[(run * 0x80 + left) * 0x80 + right];
    } else {
        kerning = &kernings_
                       .try_emplace(((std::uint64_t{left} << 16 | right) * RunCount) + run,
                                    std::numeric_limits<int>::min())
                       .first->second;
    }
    if (*kerning == std::numeric_limits<int>::min()) {
        std::string pair;
        AppendUtf8(pair, left);
        AppendUtf8(pair, right);
        const bool leftStrong = Facts(left).What == Strong;
        const bool rightStrong = Facts(right).What == Strong;
        const int rightAdvance = AdvanceOf(right, rightStrong ? NoScript : run).Width;
        // Two characters of the run's script make the run alone; beside
        // anything else the pair is laid out after the run's text, and what
        // the left one adds there is measured too, in case the text before
        // it kerns with it.
        if (leftStrong && rightStrong) {
            *kerning = measure_(pair).Width - AdvanceOf(left, NoScript).Width - rightAdvance;
        } else {
            std::string leftOne;
            AppendUtf8(leftOne, left);
            *kerning = InRun(run, pair).Width - InRun(run, leftOne).Width - rightAdvance;
        }
    }
    return *kerning;
}

namespace {

// The code point of the character of the basic plane that starts at pos and
// the bytes it takes, or no bytes where no well-formed character of the
// basic plane starts there.
std::size_t DecodeBasic(std::string_view text, std::size_t pos, char32_t &c) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    if (at(0) < 0x80) {
        c = at(0);
        return 1;
    }
    if ((at(0) & 0xE0) == 0xC0 && left >= 2 && (at(1) & 0xC0) == 0x80) {
        c = (char32_t{at(0) & 0x1Fu} << 6) | (at(1) & 0x3Fu);
        return c >= 0x80 ? 2 : 0;
    }
    if ((at(0) & 0xF0) == 0xE0 && left >= 3 && (at(1) & 0xC0) == 0x80 && (at(2) & 0xC0) == 0x80) {
        c = (char32_t{at(0) & 0x0Fu} << 12) | (char32_t{at(1) & 0x3Fu} << 6) | (at(2) & 0x3Fu);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
    }
    return 0;
}

} // namespace

WidthBounds TextWidthEstimate::Bounds(std::string_view text) {
    // A cell shows at most this many characters, and this many bytes hold
    // no more.
    if (text.size() > ShownCellChars)
        return AnyWidth;
    // Characters of no script before the first of a script take its script.
    Run run = NoScript;
    for (std::size_t pos = 0; pos < text.size() && run == NoScript;) {
        char32_t c = 0;
        const std::size_t length = DecodeBasic(text, pos, c);
        if (length == 0)
            return AnyWidth;
        const CharFacts facts = Facts(c);
        if (facts.What == Strong)
            run = facts.Of;
        pos += length;
    }

    std::int64_t width = 0;
    bool paired = false;
    bool runChanged = false;
    // The character before, while it is in the same run, and how many
    // characters that the font may join stand in a row up to it.
    const Advance *before = nullptr;
    char32_t beforeChar = 0;
    bool afterBlank = false;
    int joinsInRow = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        pos += DecodeBasic(text, pos, c);
        const CharFacts facts = Facts(c);
        if (facts.What == Undescribed)
            return AnyWidth;
        if (facts.What == Strong && facts.Of != run) {
            runChanged = true;
            run = facts.Of;
            before = nullptr;
            afterBlank = false;
        }
        // Blanks in a row take the font of what follows the last of them.
        if (afterBlank && facts.Blank)
            return AnyWidth;
        paired |= facts.What == Paired;
        const Advance &advance = AdvanceOf(c, facts.What == Strong ? NoScript : run);
        width += advance.Width;
        joinsInRow = advance.Joins ? joinsInRow + 1 : 0;
        // Three that may join in a row may join in ways that pairs do not show.
        if (joinsInRow > 2)
            return AnyWidth;
        if (before &&
            (afterBlank || (before->Kerns && advance.Kerns) || (before->Joins && advance.Joins)))
            width += Kerning(beforeChar, c, run);
        before = &advance;
        beforeChar = c;
        afterBlank = facts.Blank;
    }
    if (paired && runChanged)
        return AnyWidth;
    return {width, width};
}
