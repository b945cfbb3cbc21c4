#pragma once
#include "platform/gdi/Geometry.h"

namespace plat {

enum class Key {
    None, Tab, Return, Space, Escape, Left, Right, Up, Down, Alt, F10, F4, Character,
};

// Input from the host, in screen pixels of the 640 x 480 desktop.
struct InputEvent {
    enum class Type { MouseDown, MouseUp, MouseMove, KeyDown, Close };
    Type type = Type::MouseMove;
    Point pos{};
    Key key = Key::None;
    char ch = 0;  // for Key::Character: the lower-case letter or digit
    bool shift = false;
    bool alt = false;
};

class Surface;

// What the desktop needs of its host: input, presentation and a few window-manager acts.
class Host {
public:
    virtual ~Host() = default;
    // Blocks until the next input; false when no more input will come (the program ends).
    virtual bool WaitInput(InputEvent& event) = 0;
    virtual void Present(const Surface& frame) = 0;
    // True when the host minimised its own window; otherwise the desktop shows the icon.
    virtual bool Minimize() { return false; }
    virtual void SetTitle(const char* /*title*/) {}
};

}  // namespace plat
