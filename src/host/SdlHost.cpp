// The SDL host's window: opening the video system, making, placing, raising and closing the
// window, and its events turned into the desktop's input. Presenting is in SdlPresent.cpp, the
// placement's arithmetic in WindowPlacement.cpp, SDL's gaps on X11 are filled by
// X11Workarounds.cpp, and what SDL finds in the environment is set in SdlEnvironment.cpp.
// Host layer: with src/host's other SDL files, the only one to know SDL.
#include "host/SdlHost.h"

#include <SDL_syswm.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "host/SdlEnvironment.h"
#include "host/WindowPlacement.h"
#include "host/X11Workarounds.h"
#include "platform/gdi/Png.h"
#include "resources/Resources.h"

namespace sortaval {

namespace {

// Posts a quit, as SDL's own handler of these signals does, for each one that comes.
void PostQuitOnSignals(sigset_t signals) {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) continue;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
}

// SIGINT and SIGTERM end the program as the window manager's close does. SDL's own handlers
// post that from within the signal, which can come just as the program starts to wait for
// input and then lie unread (once seen in a test, which then waited for ever); a thread waits
// for them instead and posts it as any thread may. Until SDL is up they end the program
// outright, as they do by default.
void QuitOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked in this thread before any other is made, so that every thread inherits it and
    // the waiting thread alone takes them.
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    std::thread(PostQuitOnSignals, signals).detach();
}

// Video drivers that open no window a user can see.
bool InvisibleDriver(const char* name) {
    return name && (std::string_view(name) == "offscreen" || std::string_view(name) == "dummy");
}

}  // namespace

SdlHost::~SdlHost() {
    // The pictures of the window before the window, and the connection's own objects before
    // SDL closes it.
    activation_.Close();
    server_.reset();
    refusedServer_.reset();
    if (icon_) SDL_FreeSurface(icon_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
}

bool SdlHost::Init() {
    // The window's class, which the desktop entry's StartupWMClass names, whatever the
    // executable is called.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "sortaval", 1);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "sortaval", 1);
    TurnOffComposeSequences();
    StartNoSessionBus();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    initialised_ = true;
    QuitOnSignals();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (InvisibleDriver(driver)) {
        std::cerr << "sortaval: no display to open a window on\n";
        return false;
    }
    driver_ = driver ? driver : "";
    // On X11 the window surface is the X server's own image, in memory shared with it; SDL
    // would otherwise back it with an OpenGL texture, which loads the OpenGL libraries and
    // costs some hundred megabytes. Other drivers have no such image (Wayland's surface is
    // that texture, drawn through EGL): there SDL keeps its default. Read at the first
    // window surface, so set once the driver is known.
    if (driver_ == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Wayland lets no client place its window or learn where it is.
    placesWindow_ = driver_ != "wayland";
    PassOverLostWakeUpsOnX11(driver);
    raiseEvent_ = SDL_RegisterEvents(3);
    if (raiseEvent_ != static_cast<Uint32>(-1)) {
        closeEvent_ = raiseEvent_ + 1;
        wakeEvent_ = raiseEvent_ + 2;
    }
    return true;
}

void SdlHost::RequestRaise(std::string activationToken) {
    if (raiseEvent_ == static_cast<Uint32>(-1)) return;
    {
        const std::lock_guard<std::mutex> lock(tokenMutex_);
        activationToken_ = std::move(activationToken);
    }
    SDL_Event e{};
    e.type = raiseEvent_;
    SDL_PushEvent(&e);
}

void SdlHost::RequestClose() {
    if (closeEvent_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = closeEvent_;
    SDL_PushEvent(&e);
}

// SDL_PushEvent may be called from any thread.
void SdlHost::Wake() {
    if (wakeEvent_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

void SdlHost::ForgetCloseRequests() {
    if (closeEvent_ != static_cast<Uint32>(-1)) SDL_FlushEvent(closeEvent_);
}

bool SdlHost::WaitInput(plat::InputEvent& event) {
    if (failed_) return false;
    if (beforeWait_) beforeWait_();
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (Translate(e, event)) return true;
        if (failed_) return false;
    }
    return false;
}

plat::Point SdlHost::DesktopOnScreen() const {
    int x = 0, y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
    return {x + offset_.x, y + offset_.y};
}

void SdlHost::ToggleFullScreen() {
    if (!window_) return;
    fullScreen_ = !fullScreen_;
    if (SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fullScreen_ = !fullScreen_;
        return;
    }
    if (!fullScreen_)
        SDL_SetWindowSize(window_, plat::kScreenWidth * scale_, plat::kScreenHeight * scale_);
    lost_ = true;
    PresentWhole();
}

bool SdlHost::SavePicture(const plat::Surface& frame, const std::string& path, std::string& error) {
    return plat::WritePng(frame, path, error);
}

bool SdlHost::Minimize() {
    if (!window_) return false;
    SDL_MinimizeWindow(window_);
    return true;
}

void SdlHost::SetTitle(const char* title) {
    if (title_ == title) return;
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title);
}

int SdlHost::DisplayOf(std::optional<WindowSettings::Position> position) const {
    if (!position || !placesWindow_) return 0;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        const SDL_Point at{position->x, position->y};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&at, &bounds)) return d;
    }
    return 0;
}

int SdlHost::LargestScale() const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(DisplayOf(position_), &usable) != 0) return 0;
    return LargestScaleIn(usable.w, usable.h);
}

bool SdlHost::OnOneDisplay(WindowSettings::Position at, int width, int height) const {
    std::vector<plat::Rect> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0)
            displays.push_back(plat::Rect::FromSize(bounds.x, bounds.y, bounds.w, bounds.h));
    }
    return sortaval::OnOneDisplay(plat::Rect::FromSize(at.x, at.y, width, height), displays);
}

void SdlHost::Place(int scale, std::optional<WindowSettings::Position> position) {
    requestedScale_ = scale;
    position_ = position;
}

// The frame's corner, where the window manager puts the window asked for at a position.
WindowSettings::Position SdlHost::FramePosition(int x, int y) const {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    return {x - left, y - top};
}

std::optional<WindowSettings::Position> SdlHost::WindowPosition() const {
    if (!window_ || fullScreen_ || !placesWindow_) return position_;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return FramePosition(x, y);
}

bool SdlHost::CreateWindow() {
    const int largest = LargestScale();
    scale_ = requestedScale_ > 0 ? requestedScale_ : std::max(1, largest);
    if (largest > 0) scale_ = std::min(scale_, largest);
    const int width = plat::kScreenWidth * scale_, height = plat::kScreenHeight * scale_;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!placesWindow_) {
        // The compositor places the window; the place remembered from X11 is kept for it.
    } else if (position_ && OnOneDisplay(*position_, width, height)) {
        x = position_->x;
        y = position_->y;
    } else {
        position_.reset();
    }
    window_ = SDL_CreateWindow(title_.empty() ? "Sortaval" : title_.c_str(), x, y, width, height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::cerr << "sortaval: cannot open a window (video driver " << driver_
                  << "): " << SDL_GetError() << "\n";
        return false;
    }
    if (!MapWithoutWaiting(window_)) SDL_ShowWindow(window_);
    const plat::Bitmap& icon = IconVA();
    iconPixels_.resize(icon.pixels.size());
    for (std::size_t i = 0; i < icon.pixels.size(); ++i)
        iconPixels_[i] = plat::Surface::ToPixel(icon.pixels[i]) | 0xFF000000u;
    icon_ =
        SDL_CreateRGBSurfaceFrom(iconPixels_.data(), icon.width, icon.height, 32, icon.width * 4,
                                 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (icon_) SDL_SetWindowIcon(window_, icon_);
    return true;
}

// The scale and the top-left corner of the picture in a target of that size: the window's own
// scale, or on the full screen the largest whole one that fits, centred.
void SdlHost::Layout(int width, int height) {
    const PictureLayout layout =
        LayoutPicture(width, height, scale_, fullScreen_ ? Target::FullScreen : Target::Window);
    const int f = layout.scale;
    const plat::Point offset = layout.offset;
    if (f != shownScale_ || offset.x != offset_.x || offset.y != offset_.y ||
        width != targetWidth_ || height != targetHeight_)
        clearTarget_ = true;
    shownScale_ = f;
    offset_ = offset;
    targetWidth_ = width;
    targetHeight_ = height;
}

void SdlHost::Raise() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    if ((!(flags & SDL_WINDOW_SHOWN) || (flags & SDL_WINDOW_HIDDEN)) && !MapWithoutWaiting(window_))
        SDL_ShowWindow(window_);
    std::string token;
    {
        const std::lock_guard<std::mutex> lock(tokenMutex_);
        token.swap(activationToken_);
    }
    // On Wayland a window comes to the front only with the token the desktop gave the start
    // that asked for it; without one, or where the compositor offers no xdg-activation, SDL's
    // raise is all there is.
    if (token.empty() || !ActivateOnWayland(token)) SDL_RaiseWindow(window_);
    input_.PointerMayBeStale();
}

bool SdlHost::ActivateOnWayland(const std::string& token) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
           activation_.Activate(info.info.wl.display, info.info.wl.surface, token);
}

void SdlHost::WindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            clearTarget_ = true;
            lost_ = true;
            PresentWhole();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The X server keeps no pixels of the window: the black around the picture too.
            clearTarget_ = true;
            PresentWhole();
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (!fullScreen_ && placesWindow_) position_ = FramePosition(e.data1, e.data2);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: input_.PointerMayBeStale(); break;
        default: break;
    }
}

bool SdlHost::Translate(const SDL_Event& e, plat::InputEvent& out) {
    if (e.type == raiseEvent_) {
        Raise();
        return false;
    }
    if (e.type == SDL_QUIT || e.type == closeEvent_) {
        out.type = plat::InputEvent::Type::Close;
        return true;
    }
    if (e.type == wakeEvent_) {
        out.type = plat::InputEvent::Type::Wake;
        return true;
    }
    if (e.type == SDL_WINDOWEVENT) {
        WindowEvent(e.window);
        return false;
    }
    return input_.Translate(e, window_, {offset_, shownScale_}, out);
}

}  // namespace sortaval
