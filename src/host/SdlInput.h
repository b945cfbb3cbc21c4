// The SDL window's mouse and keys as the desktop's input (host layer, the programs: on the app and
// every layer below).
#pragma once
#include <SDL.h>

#include "host/WindowPlacement.h"
#include "platform/gdi/Geometry.h"
#include "platform/user/Input.h"

namespace sortaval {

// The SDL window's mouse and keys as the desktop's input.
class SdlInput {
public:
    // A mouse or key event as our input, mapped through layout to screen pixels; false when it
    // gives none.
    bool Translate(const SDL_Event& e, SDL_Window* window, PictureLayout layout,
                   plat::InputEvent& out);
    // The window was shown again: the next press is read where the pointer is now.
    void PointerMayBeStale() { pointerStale_ = true; }

private:
    bool Mouse(const SDL_Event& e, SDL_Window* window, PictureLayout layout, plat::InputEvent& out);
    bool KeyDown(const SDL_Event& e, plat::InputEvent& out);
    bool KeyUp(const SDL_Event& e, plat::InputEvent& out);

    bool pointerStale_ = false;
    bool altAlone_ = false;
};

}  // namespace sortaval
