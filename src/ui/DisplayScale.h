#pragma once

// The layout is drawn for 96 dots per inch and scaled to the screen's
// resolution, so the window keeps its proportions on a denser screen.
double ScreenDpi();
int ScaleToScreen(int pixelsAt96Dpi);
