// Where SDL2 on X11 needs help (host layer, used by SdlHost): errors Xlib would end the
// program for that matter to no one, and mapping the window without SDL's wait with no end.
#pragma once
#include <SDL.h>

namespace sortaval {

// With the x11 video driver: a BadWindow error for a SendEvent (SDL's wake-up of its wait,
// sent as the program ends, reaching the server after the window is gone) is passed over;
// every other error goes to the handler that was there before.
void PassOverLostWakeUpsOnX11(const char* driver);

// On X11 the window is mapped (and raised) here rather than by SDL, which then waits for the
// server's word that it is mapped, with no end: a window manager that never answers the map
// request would hold the program there for good, deaf even to SIGTERM. The window shows when
// it is mapped, and the expose that comes with that paints it. False where the window is not
// on X11 (the caller shows it the usual way).
bool MapWithoutWaiting(SDL_Window* window);

}  // namespace sortaval
