// What the program sets in its environment before SDL opens the video system (host layer, the
// programs: on the app and every layer below).
#pragma once

namespace sortaval {

// What the program sets in its environment before SDL opens the video system, for what SDL
// and the libraries under it find there. Host layer, no SDL.

// The program reads keys, never composed text: points XCOMPOSEFILE at a table of no compose
// sequences, which both Xlib (X11) and xkbcommon (Wayland) read without a word.
void TurnOffComposeSequences();

// Where no session bus is named and none runs at its usual place, names one that fails at
// once, so that D-Bus starts none for SDL (it would wait for that with no end).
void StartNoSessionBus();

}  // namespace sortaval
