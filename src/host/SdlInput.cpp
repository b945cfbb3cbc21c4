// The SDL window's mouse and keys as the desktop's input (host layer, the programs: on the app and
// every layer below).
#include "host/SdlInput.h"

#include "host/ClampToScreen.h"
#include "host/KeyNames.h"

namespace sortaval {

namespace {

// Rounds down for negative a too, where plain division rounds towards zero: -1 by 2 gives -((1 + 2
// - 1) / 2) = -1, not 0. b must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

plat::Point Map(plat::Point at, PictureLayout layout) {
    return ClampToScreen({FloorDiv(at.x - layout.offset.x, layout.scale),
                          FloorDiv(at.y - layout.offset.y, layout.scale)});
}

// The pointer now, in window pixels. After the window manager restores the window, SDL still
// reports the position the pointer had when the window was hidden.
plat::Point PointerNow(SDL_Window* window, plat::Point event) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    const int x = gx - wx, y = gy - wy;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A pointer outside the window falls back to the position in the event.
    if (x < 0 || y < 0 || x >= w || y >= h) return event;
    return {x, y};
}

bool IsAlt(SDL_Keycode k) {
    return k == SDLK_LALT || k == SDLK_RALT;
}

}  // namespace

bool SdlInput::Translate(const SDL_Event& e, SDL_Window* window, PictureLayout layout,
                         plat::InputEvent& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return Mouse(e, window, layout, out);
        case SDL_KEYDOWN: return KeyDown(e, out);
        case SDL_KEYUP: return KeyUp(e, out);
        default: return false;
    }
}

bool SdlInput::Mouse(const SDL_Event& e, SDL_Window* window, PictureLayout layout,
                     plat::InputEvent& out) {
    using Type = plat::InputEvent::Type;
    if (e.type == SDL_MOUSEMOTION) {
        out = {};
        out.type = Type::MouseMove;
        out.pos = Map({e.motion.x, e.motion.y}, layout);
        // A motion event brings its own position, so the next press needs no correction.
        pointerStale_ = false;
        return true;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return false;
    out = {};
    out.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
    plat::Point at{e.button.x, e.button.y};
    if (e.type == SDL_MOUSEBUTTONDOWN && pointerStale_) {
        at = PointerNow(window, at);
        pointerStale_ = false;
    }
    out.pos = Map(at, layout);
    altAlone_ = false;
    return true;
}

bool SdlInput::KeyDown(const SDL_Event& e, plat::InputEvent& out) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (IsAlt(k)) {
        // An auto-repeat clears the flag, so an Alt held long enough to repeat gives nothing on
        // release.
        altAlone_ = !e.key.repeat;
        return false;
    }
    altAlone_ = false;
    out = {};
    out.type = plat::InputEvent::Type::KeyDown;
    out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    const std::optional<NamedKey> key = SdlKey(SDL_GetKeyName(k));
    // out is already overwritten here, so its content means nothing after false.
    if (!key) return false;
    out.key = key->key;
    out.ch = key->ch;
    return true;
}

// Alt pressed and released alone enters the menu bar.
bool SdlInput::KeyUp(const SDL_Event& e, plat::InputEvent& out) {
    if (!IsAlt(e.key.keysym.sym) || !altAlone_) return false;
    altAlone_ = false;
    out = {};
    // Sent as a KeyDown at the release, since only then is it known that no other key came
    // between.
    out.type = plat::InputEvent::Type::KeyDown;
    out.key = plat::Key::Alt;
    return true;
}

}  // namespace sortaval
