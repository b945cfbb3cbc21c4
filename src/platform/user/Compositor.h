// The compositor of the window system (platform layer, under the window manager in Desktop):
// the screen's framebuffer, the damage noted against it, where each top-level window draws
// (a surface of its own, or straight into the screen), the paint cycles of the windows that
// want painting, and the composition of the damaged parts, presented through the host.
// docs/architecture.md draws the whole paint cycle.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/user/Damage.h"
#include "platform/user/Input.h"
#include "platform/user/Look.h"

namespace plat {

class MenuTracker;
class Window;

class Compositor {
public:
    // How a window's frame looks now (active or not), which the window manager knows.
    using FrameStateOf = std::function<look::FrameState(const Window*)>;
    // zOrder and menus are the window manager's, read on each pass: the top-level windows
    // back to front, and the menus painted over them.
    Compositor(const std::vector<Window*>& zOrder, const MenuTracker& menus, FrameStateOf frameOf);
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // The screen as it shows after the last present (or is being composed).
    Surface& Framebuffer() { return framebuffer_; }
    const Surface& Framebuffer() const { return framebuffer_; }
    void SetHost(Host* host);

    // Marks a part of the screen as changed: it is composed again and presented.
    void AddDamage(Rect screenRect) { damage_.Add(screenRect); }
    // Anything the menus show changed: what they covered and what they cover now is damaged.
    void MenusChanged();
    // The plain way, against which the shorter ones are checked: every window draws into a
    // surface of its own, and the screen is composed from them and presented whole on every
    // present, not the damage alone.
    void SetComposeEverything(bool everything) { composeEverything_ = everything; }
    bool ComposesEverything() const { return composeEverything_; }
    // Each pass written to standard error, one line each (also SORTAVAL_TRACE_COMPOSITOR=1).
    void SetTrace(bool on) { trace_ = on; }

    // The paint passes, before the screen is composed: the frame's memory as the host offers
    // it, where each window draws, the surfaces of windows covered whole let go, then the
    // frames and client areas that want painting painted into the surfaces.
    void Paint();
    // Surfaces given back to windows that a paint uncovered: true when one was, and those
    // windows are then to be painted (Paint again) before the screen is composed.
    bool RestoreUncovered() { return KeepSurfaces(); }
    // Composes the damaged part of the screen and presents it through the host, with the
    // title of the window in front; nothing when nothing changed.
    void Present(const std::string* title);

    // A window that is going: it no longer draws into the screen.
    void Forget(const Window* window);
    // The window that draws straight into the screen now, if any.
    const Window* DirectWindow() const { return direct_; }

private:
    // Whether the host's memory is taken up again though it has not moved (its pixels were
    // made again, or the frame composed into it was lost before it showed).
    enum class Retarget { IfMoved, Always };
    void TargetHostMemory(Retarget when);
    Window* DirectCandidate() const;
    void PlaceSurfaces();
    bool KeepSurfaces();
    bool CoveredWhole(std::size_t zIndex) const;
    void PaintInvalid();
    void PaintFrame(Window* window);
    void PaintWindow(Window* window);
    void PaintChildren(Window* window, Rect clientRect);
    void DamageFrame(const Window* window);
    void Compose();
    void ComposeRect(Rect screenRect);
    void Recompose();
    // The invariants that composition relies on; checked in debug builds.
    void CheckInvariants() const;
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const std::vector<Window*>& zOrder_;
    const MenuTracker& menus_;
    FrameStateOf frameOf_;
    Surface framebuffer_;
    Host* host_ = nullptr;
    std::uint32_t* hostMemory_ = nullptr;  // the host's memory the framebuffer lies in, if any
    Window* direct_ = nullptr;             // the window that draws straight into the framebuffer
    DamageRegion damage_;
    bool composeEverything_ = false;
    Rect menusShown_{};  // what the menus covered when last composed
    bool trace_ = false;
};

}  // namespace plat
