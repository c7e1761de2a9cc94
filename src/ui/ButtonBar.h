#pragma once

// Where the five buttons sit on the top panel, in pixels at 96 dots per
// inch. The end-to-end tests click them at these places too, so the window
// and the tests read them from here alone.
struct ButtonPlace {
    // How the tests name the button.
    const char *Name;
    int Left;
};

namespace ButtonBar {

inline constexpr int Top = 8;
inline constexpr int Width = 75;
inline constexpr int Height = 35;

inline constexpr ButtonPlace Save{"save", 16};
inline constexpr ButtonPlace Add{"add", 112};
inline constexpr ButtonPlace Delete{"delete", 192};
inline constexpr ButtonPlace Calc{"calc", 304};
inline constexpr ButtonPlace Import{"import", 408};

inline constexpr ButtonPlace All[] = {Save, Add, Delete, Calc, Import};

} // namespace ButtonBar
