#pragma once

#include <gdk/gdk.h>

// How well one colour reads on another: the ratio of their relative
// luminances, each lightened by 0.05 for the glare of a screen, from 1 (the
// same) to 21 (black on white).
double ContrastRatio(const GdkColor &a, const GdkColor &b);

// The least contrast at which small text still reads for a user with weak
// sight.
constexpr double ReadableContrast = 4.5;

// The theme's text colour on a background, unless the two read too poorly
// together; then black or white, whichever reads better. Some themes pair
// their selection's background with a text that is hard to read on it.
GdkColor ReadableTextOn(const GdkColor &background, const GdkColor &text);
