#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/grid/ColumnFit.h"

// How wide a text is in a font, from the advances of its characters, each
// laid out once: the advance of a character that belongs to no script
// (digits, blanks, punctuation) as it has it among characters of each
// script, and what each pair of neighbouring characters that the font may
// kern or join adds. Where the font composes a text so, the sum is the
// text's width exactly; a text the sum does not describe (other scripts,
// marks, control characters, brackets across scripts, three characters the
// font may join in a row, text beyond what a cell shows) has no bounds but
// the widest ones, and is laid out. Whether the font composes texts so is
// for WidthBoundsCheck to find out.
class TextWidthEstimate {
  public:
    // A text laid out in the font: its width in the layout's own units, and
    // its last glyph: which font drew it, which glyph of the font it is and
    // whether the font may kern it with a neighbour or join it with one into
    // one glyph.
    struct Laid {
        int Width = 0;
        const void *Font = nullptr;
        unsigned Glyph = 0;
        bool Kerns = false;
        bool Joins = false;
    };
    using Measure = std::function<Laid(const std::string &)>;

    explicit TextWidthEstimate(Measure measure);

    // The bounds of a text's width as a cell shows it, in the layout's units.
    WidthBounds Bounds(std::string_view text);
    // Whether texts that differ only in their ASCII digits have the same
    // bounds: every digit as wide as the others in every run, kerned and
    // joined with nothing, and after a blank as the others.
    bool DigitsInterchangeable();
    // A new font: every advance has to be laid out again.
    void Restart();

  private:
    // The script of the run that a character belongs to, as far as the
    // estimate tells them apart.
    enum Run : std::uint8_t { NoScript, Latin, Han, Hiragana, Katakana, RunCount };
    // What a character is to the estimate.
    enum Kind : std::uint8_t { NotSeen, ScriptLess, Paired, Strong, Undescribed };
    struct CharFacts {
        Kind What = NotSeen;
        Run Of = NoScript;
        // A blank takes the font of what follows it in its run.
        bool Blank = false;
    };
    // A character's advance in a run, and whether it may kern or join.
    struct Advance {
        int Width = NotLaidOut;
        bool Kerns = false;
        bool Joins = false;
    };
    static constexpr int NotLaidOut = -1;

    static CharFacts AsciiFacts(char32_t c);
    CharFacts Facts(char32_t c);
    CharFacts LearnFacts(char32_t c);
    const Advance &AdvanceOf(char32_t c, Run run);
    Advance Lay(char32_t c, Run run);
    int Kerning(char32_t left, char32_t right, Run run);
    Laid InRun(Run run, const std::string &text);
    const std::string &Context(Run run);

    Measure measure_;
    // Laid out on first use, in tables for what most texts hold (ASCII in
    // every run, other characters alone, pairs of ASCII) and maps for the
    // rest; cleared for a new font.
    std::vector<CharFacts> facts_;
    std::vector<std::string> contexts_;
    int contextWidths_[RunCount] = {};
    std::vector<Advance> asciiAdvances_;
    std::vector<Advance> aloneAdvances_;
    std::unordered_map<std::uint64_t, Advance> advances_;
    std::vector<int> asciiKernings_;
    std::unordered_map<std::uint64_t, int> kernings_;
    // The characters of the text being estimated.
    std::vector<char32_t> chars_;
};
