/*
 * Compares two colours by linear-light luminance, and swaps a text colour whose contrast falls
 * short for black or white.
 */
#include "ui/grid/ReadableText.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(guint16 channel) {
    const double value = channel / 65535.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const GdkColor &color) {
    return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

} // namespace

double ContrastRatio(const GdkColor &a, const GdkColor &b) {
    const double first = Luminance(a) + 0.05;
    const double second = Luminance(b) + 0.05;
    // Larger over smaller makes the argument order irrelevant; black and white give 1.05 / 0.05 =
    // 21.
    return std::max(first, second) / std::min(first, second);
}

GdkColor ReadableTextOn(const GdkColor &background, const GdkColor &text) {
    if (ContrastRatio(background, text) >= ReadableContrast)
        return text;
    // The first member is the pixel, left 0; only the channels carry the colour.
    const GdkColor black{0, 0, 0, 0};
    const GdkColor white{0, 65535, 65535, 65535};
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}
