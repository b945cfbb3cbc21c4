// Input from the host, and what the desktop needs of its host (platform layer, the window system).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/gdi/Geometry.h"

namespace plat {

enum class Key {
    None,
    Tab,
    Return,
    Space,
    Escape,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Alt,
    F1,
    F4,
    F10,
    F11,
    F12,
    Character,
};

// Input from the host, in screen pixels of the 640 x 480 desktop.
struct InputEvent {
    // Wake carries no input: the host's wait ended because work was posted for the main thread.
    enum class Type { MouseDown, MouseUp, MouseMove, KeyDown, Close, Wake };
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
    // Any thread: ends the wait for input under way, or the next one, with an event of type
    // Wake, so that the desktop runs what other threads posted for the main thread.
    virtual void Wake() {}
    // Shows the frame; damaged holds the rectangles that changed since the last present
    // (together they cover every changed pixel; the first present covers the whole frame).
    virtual void Present(const Surface& frame, std::span<const Rect> damaged) = 0;
    // Memory the host shows the screen from, laid out as a frame of width x height pixels
    // (0x00RRGGBB, rows stride pixels apart), for the desktop to compose into, so that a
    // present copies nothing; nullptr when it has none. Asked before each composition: the
    // memory it gave before may be gone by then.
    virtual std::uint32_t* FrameMemory(int /*width*/, int /*height*/, int& /*stride*/) {
        return nullptr;
    }
    // Set by the desktop that presents through the host: composes the whole screen again, into
    // the memory FrameMemory gives now, and presents it. For a host whose memory went away
    // before the frame composed into it was shown; called only from Present.
    std::function<void()> recompose;
    // True when the host minimised its own window; otherwise the desktop shows the icon.
    virtual bool Minimize() { return false; }
    virtual void SetTitle(const char* /*title*/) {}
    // Switches between a window and the full screen; a host without a window ignores it.
    virtual void ToggleFullScreen() {}
    // Writes frame as a PNG file at path; false with a message when it cannot.
    virtual bool SavePicture(const Surface& /*frame*/, const std::string& /*path*/,
                             std::string& error) {
        error = "this host cannot write pictures";
        return false;
    }
};

}  // namespace plat
