// Prints where the window's buttons are, one a line: the name, then left,
// top, width and height in pixels at 96 dots per inch, for the end-to-end
// tests to click them where the window puts them.
#include <cstdio>

#include "ui/ButtonBar.h"

int main() {
    for (const ButtonPlace &place : ButtonBar::All)
        std::printf("%s %d %d %d %d\n", place.Name, place.Left, ButtonBar::Top, ButtonBar::Width,
                    ButtonBar::Height);
    return 0;
}
