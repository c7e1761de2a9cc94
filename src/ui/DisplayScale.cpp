#include "ui/DisplayScale.h"

#include <cmath>

#include <gdk/gdk.h>

double ScreenDpi() {
    GdkScreen *screen = gdk_screen_get_default();
    // A screen that reports no resolution is taken to be at the design's 96.
    const double dpi = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return dpi > 0 ? dpi : 96.0;
}

int ScaleToScreen(int pixelsAt96Dpi) {
    return static_cast<int>(std::lround(pixelsAt96Dpi * ScreenDpi() / 96.0));
}
