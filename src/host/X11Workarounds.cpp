// Where SDL2 on X11 needs help (see X11Workarounds.h).
#include "host/X11Workarounds.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <string_view>

namespace sortaval {

namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn previousXErrorHandler = nullptr;

// SDL wakes its wait for events by sending an event to the window over a second connection
// to the X server. One sent as the program ends can reach the server after the window is
// gone; Xlib's default handler would then end the program with status 1 for a wake-up no one
// waits for.
int PassOverLostWakeUps(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return previousXErrorHandler ? previousXErrorHandler(display, e) : 0;
}

}  // namespace

void PassOverLostWakeUpsOnX11(const char* driver) {
    if (!driver || std::string_view(driver) != "x11") return;
    previousXErrorHandler = XSetErrorHandler(PassOverLostWakeUps);
}

bool MapWithoutWaiting(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
    return true;
}

}  // namespace sortaval
