/*
 * Checks how text colours are chosen for a background: ContrastRatio measures a pair of colours,
 * and ReadableTextOn keeps the given text colour or replaces it with black or white. The table of
 * cases runs through both, comparing the colour chosen and then measuring it against
 * ReadableContrast.
 */
#include <gtest/gtest.h>

#include "ui/grid/ReadableText.h"

namespace {

// Multiplying by 257 repeats the byte in both halves of the channel, so 255 becomes 65535, the
// full range.
constexpr GdkColor Rgb(guint8 red, guint8 green, guint8 blue) {
    // 8-bit channels as themes write them, widened as GTK widens them.
    return {0, guint16(red * 257), guint16(green * 257), guint16(blue * 257)};
}

// Leaves out the pixel field, which is no part of the colour asked for.
bool Same(const GdkColor &a, const GdkColor &b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr GdkColor Black = Rgb(0, 0, 0);
constexpr GdkColor White = Rgb(255, 255, 255);

TEST(ReadableTextTest, ContrastRatioRunsFromOneToTwentyOneEitherWayRound) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Black, White), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(White, Black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(85, 136, 238), Rgb(85, 136, 238)), 1.0);
    // Mid grey on white, the usual landmark of the measure.
    EXPECT_NEAR(ContrastRatio(Rgb(119, 119, 119), White), 4.48, 0.01);
}

struct TextCase {
    const char *Name;
    GdkColor Background;
    GdkColor Text;
    GdkColor Expected;
};

TEST(ReadableTextTest, TheThemesTextUnlessItReadsPoorlyOnItsBackground) {
    const TextCase cases[] = {
        {"DefaultCell", White, Black, Black},
        {"DefaultSelection", Rgb(75, 105, 131), White, White},
        {"DefaultFixedCell", Rgb(220, 218, 213), Black, Black},
        {"DarkCell", Rgb(51, 51, 51), Rgb(238, 238, 238), Rgb(238, 238, 238)},
        {"DarkBlueSelection", Rgb(13, 55, 124), Rgb(110, 190, 254), Rgb(110, 190, 254)},
        {"LightTextOnLightSelection", Rgb(85, 136, 238), Rgb(249, 249, 249), Black},
        {"DarkThemesTextOnWhite", White, Rgb(238, 238, 238), Black},
        {"DarkTextOnBlack", Black, Rgb(32, 32, 32), White},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const GdkColor shown = ReadableTextOn(c.Background, c.Text);
        EXPECT_TRUE(Same(shown, c.Expected));
        // Holds for kept colours as well as replaced ones, so a wrong Expected in the table cannot
        // hide a poor contrast.
        EXPECT_GE(ContrastRatio(c.Background, shown), ReadableContrast);
    }
}

} // namespace
