#include "host/SdlHost.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <thread>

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

// SDL wakes its wait for events by sending an event to the window over a second connection
// to the X server. One sent as the program ends can reach the server after the window is
// gone; Xlib's default handler would then end the program with status 1 for a wake-up no one
// waits for. Such errors are passed over; every other goes to the handler before.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn previousXErrorHandler = nullptr;

int PassOverLostWakeUps(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return previousXErrorHandler ? previousXErrorHandler(display, e) : 0;
}

void PassOverLostWakeUpsOnX11(const char* driver) {
    if (!driver || std::string_view(driver) != "x11") return;
    previousXErrorHandler = XSetErrorHandler(PassOverLostWakeUps);
}

// On X11 the window is mapped here rather than by SDL, which then waits for the server's word
// that it is mapped, with no end: a window manager that never answers the map request would
// hold the program there for good, deaf even to SIGTERM. The window shows when it is mapped,
// and the expose that comes with that paints it. False where the window is not on X11.
bool MapWithoutWaiting(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
    return true;
}

// Pixels laid out as the frame's, 0x00RRGGBB.
bool Direct(const SDL_Surface* target) {
    return target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
           target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
}

// Each pixel repeated F times; with F known the compiler writes whole vectors.
template <int F>
void Widen(const std::uint32_t* src, std::uint32_t* dst, int count) {
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < F; ++k) dst[x * F + k] = src[x];
}

#if defined(__SSE2__)
// Each pixel twice, into two rows at once, groups of four pixels as aligned 16-byte stores
// that bypass the cache: a store that misses the cache then reads nothing in first, and the
// display server, not the program, reads the pixels next. The rows must lie 8 bytes aligned
// and alike modulo 16. The caller fences the stores before the window is updated.
void StreamWidenedTwice(const std::uint32_t* src, std::uint32_t* first, std::uint32_t* second,
                        int count) {
    int x = 0;
    // A pixel is 8 bytes of each row: one written apart brings the rows to 16 bytes.
    if (reinterpret_cast<std::uintptr_t>(first) % 16 != 0 && count > 0) {
        first[0] = first[1] = second[0] = second[1] = src[0];
        x = 1;
    }
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i low = _mm_unpacklo_epi32(v, v);
        const __m128i high = _mm_unpackhi_epi32(v, v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(first + 2 * x), low);
        _mm_stream_si128(reinterpret_cast<__m128i*>(first + 2 * x + 4), high);
        _mm_stream_si128(reinterpret_cast<__m128i*>(second + 2 * x), low);
        _mm_stream_si128(reinterpret_cast<__m128i*>(second + 2 * x + 4), high);
    }
    for (; x < count; ++x)
        first[2 * x] = first[2 * x + 1] = second[2 * x] = second[2 * x + 1] = src[x];
}
#endif

// Widened rectangles at scale 2 up to this many bytes are streamed. A small one (a button) is
// written faster so; a large one (a chart) is faster through the cache, where the display
// server finds it when it copies the update.
constexpr std::size_t kStreamedBytes = 512 * 1024;

// From this scale up the X server enlarges the picture, where it can: the program then writes
// each pixel once, and the server, which copies every pixel into the window anyway, writes the
// enlarged ones. At scale 2 a press measured no faster so (the server's scaled drawing of the
// button costs what widening it here saves), and the program widens.
constexpr int kServerScaleFrom = 3;

}  // namespace

SdlHost::~SdlHost() {
    // The pictures of the window before the window.
    server_.reset();
    refusedServer_.reset();
    if (icon_) SDL_FreeSurface(icon_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
}

bool SdlHost::Init() {
    // The window surface and SDL's software renderer are otherwise backed by OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window's class, which the desktop entry's StartupWMClass names, whatever the
    // executable is called.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "sortaval", 1);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "sortaval", 1);
    // The program reads keys, never composed text: Xlib's input method need not build the
    // locale's table of compose sequences (half a megabyte for UTF-8 locales).
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    initialised_ = true;
    QuitOnSignals();
    if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        std::cerr << "sortaval: no display to open a window on\n";
        return false;
    }
    PassOverLostWakeUpsOnX11(SDL_GetCurrentVideoDriver());
    raiseEvent_ = SDL_RegisterEvents(3);
    if (raiseEvent_ != static_cast<Uint32>(-1)) {
        closeEvent_ = raiseEvent_ + 1;
        wakeEvent_ = raiseEvent_ + 2;
    }
    return true;
}

void SdlHost::RequestRaise() {
    if (raiseEvent_ == static_cast<Uint32>(-1)) return;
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

// At scale 1, in a window, the window's own pixels when they are laid out as the frame: the
// desktop composes into them and a present copies nothing.
std::uint32_t* SdlHost::FrameMemory(int width, int height, int& stride) {
    lent_ = nullptr;
    if (!window_) return nullptr;
    if (ServerScales()) {
        if (width != plat::kScreenWidth || height != plat::kScreenHeight) return nullptr;
        // The window's own pixels are not lent: none of them can be lost.
        lost_ = false;
        lent_ = server_->Pixels();
        stride = server_->Stride();
        return lent_;
    }
    if (lost_) {
        // The window's pixels were made again, maybe at the same address: the desktop
        // composes into its own memory once, and then the whole screen into the new pixels.
        lost_ = false;
        return nullptr;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return nullptr;
    Layout(target->w, target->h);
    if (shownScale_ != 1 || offset_.x != 0 || offset_.y != 0 || target->w != width ||
        target->h != height || !Direct(target) || SDL_MUSTLOCK(target) || target->pitch % 4 != 0)
        return nullptr;
    lent_ = static_cast<std::uint32_t*>(target->pixels);
    stride = target->pitch / 4;
    return lent_;
}

// Copies the damaged rectangles, scaled by the whole factor, into the window's surface and
// updates those parts of the window alone; after a change of layout, all of it. A frame
// composed into the window's own pixels is only updated.
void SdlHost::Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) {
    if (!window_ && !CreateWindow()) {
        failed_ = true;
        return;
    }
    last_ = &frame;
    const bool inServer = server_ && frame.Height() > 0 && frame.Row(0) == server_->Pixels();
    if (ServerScales()) {
        PresentByServer(frame, damaged, inServer);
        return;
    }
    const bool lentFrame = !inServer && lent_ && frame.Height() > 0 && frame.Row(0) == lent_;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (lentFrame && (!target || target->pixels != lent_ || lost_)) {
        // The window's pixels the frame lies in went with a change of size: composed again.
        lent_ = nullptr;
        lost_ = false;
        if (recompose) recompose();
        return;
    }
    if (!target) return;
    Layout(target->w, target->h);
    const plat::Rect whole = frame.Bounds();
    const bool everything = clearTarget_;
    if (everything) damaged = {&whole, 1};
    std::array<SDL_Rect, plat::DamageRegion::kMaxRects> updates;
    int count = 0;
    if (lentFrame) {
        clearTarget_ = false;
        for (const plat::Rect& d : damaged) {
            const plat::Rect r = d.Intersect(whole);
            if (!r.Empty() && count < static_cast<int>(updates.size()))
                updates[count++] = SDL_Rect{r.left, r.top, r.Width(), r.Height()};
        }
    } else {
        SDL_LockSurface(target);
        if (clearTarget_) {
            // Full screen: black around the picture.
            for (int y = 0; y < target->h; ++y)
                std::memset(static_cast<std::uint8_t*>(target->pixels) +
                                static_cast<std::size_t>(y) * target->pitch,
                            0, static_cast<std::size_t>(target->w) * target->format->BytesPerPixel);
            clearTarget_ = false;
        }
        const int f = shownScale_;
        const plat::Rect shown{0, 0, std::clamp((target->w - offset_.x) / f, 0, frame.Width()),
                               std::clamp((target->h - offset_.y) / f, 0, frame.Height())};
        for (const plat::Rect& d : damaged) {
            const plat::Rect r = d.Intersect(shown);
            if (r.Empty()) continue;
            CopyScaled(frame, r, target);
            if (count < static_cast<int>(updates.size()))
                updates[count++] = SDL_Rect{offset_.x + r.left * f, offset_.y + r.top * f,
                                            r.Width() * f, r.Height() * f};
        }
        SDL_UnlockSurface(target);
    }
    if (everything || count == static_cast<int>(updates.size()))
        SDL_UpdateWindowSurface(window_);
    else if (count > 0)
        SDL_UpdateWindowSurfaceRects(window_, updates.data(), count);
}

// Whether the X server enlarges the picture at the scale it is shown at now, the layout taken
// from the window's size. The server's part is set up when it is first wanted.
bool SdlHost::ServerScales() {
    if (!window_ || serverRefused_) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Layout(width, height);
    if (shownScale_ < kServerScaleFrom) return false;
    if (!server_) {
        server_ = XRenderPresenter::Create(window_, plat::kScreenWidth, plat::kScreenHeight);
        serverRefused_ = !server_;
    }
    return server_ != nullptr;
}

// The damaged rectangles drawn by the X server, enlarged, from the shared frame: a frame the
// desktop composed elsewhere is copied into it first, at 1 x.
void SdlHost::PresentByServer(const plat::Surface& frame, std::span<const plat::Rect> damaged,
                              bool inServer) {
    if (!inServer && lent_ && frame.Height() > 0 && frame.Row(0) == lent_) {
        // The frame lies in the window's pixels of a scale before: composed again.
        lent_ = nullptr;
        lost_ = false;
        if (recompose) recompose();
        return;
    }
    const plat::Rect whole = frame.Bounds();
    const bool everything = clearTarget_;
    if (everything) damaged = {&whole, 1};
    const int f = shownScale_;
    const plat::Rect shown{0, 0, std::clamp((targetWidth_ - offset_.x) / f, 0, frame.Width()),
                           std::clamp((targetHeight_ - offset_.y) / f, 0, frame.Height())};
    std::array<plat::Rect, plat::DamageRegion::kMaxRects> rects;
    std::size_t count = 0;
    for (const plat::Rect& d : damaged) {
        const plat::Rect r = d.Intersect(shown);
        if (r.Empty()) continue;
        if (count == rects.size()) {
            rects[0] = shown;
            count = 1;
            break;
        }
        rects[count++] = r;
    }
    if (!inServer) {
        std::uint32_t* pixels = server_->Pixels();
        const int stride = server_->Stride();
        for (std::size_t i = 0; i < count; ++i) {
            const plat::Rect r =
                rects[i].Intersect({0, 0, plat::kScreenWidth, plat::kScreenHeight});
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(pixels + static_cast<std::size_t>(y) * stride + r.left,
                            frame.Row(y) + r.left, static_cast<std::size_t>(r.Width()) * 4);
        }
    }
    if (server_->Present({rects.data(), count}, f, offset_, everything, targetWidth_,
                         targetHeight_)) {
        clearTarget_ = false;
        return;
    }
    // The server refused: the program widens the picture itself from now on, into the window
    // surface. The shared frame stays until the desktop composes elsewhere.
    refusedServer_ = std::move(server_);
    serverRefused_ = true;
    clearTarget_ = true;
    lent_ = nullptr;
    if (!inServer) {
        Present(frame, {&whole, 1});
    } else if (recompose) {
        recompose();
    }
}

plat::Point SdlHost::DesktopOnScreen() const {
    int x = 0, y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
    return {x + offset_.x, y + offset_.y};
}

void SdlHost::PresentWhole() {
    if (!last_) return;
    if (settle) settle();
    const plat::Rect whole = last_->Bounds();
    Present(*last_, {&whole, 1});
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

void SdlHost::CopyScaled(const plat::Surface& frame, plat::Rect r, SDL_Surface* target) const {
    const int f = shownScale_;
    const bool direct = Direct(target);
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * f * 4;
    bool stream = false;
#if defined(__SSE2__)
    const auto firstRow = reinterpret_cast<std::uintptr_t>(target->pixels) +
                          static_cast<std::uintptr_t>(offset_.y + r.top * f) * target->pitch +
                          static_cast<std::uintptr_t>(offset_.x + r.left * f) * 4;
    stream = direct && f == 2 && firstRow % 8 == 0 && target->pitch % 16 == 0 &&
             bytes * f * static_cast<std::size_t>(r.Height()) <= kStreamedBytes;
#endif
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src = frame.Row(y) + r.left;
        auto* dst = reinterpret_cast<std::uint8_t*>(target->pixels) +
                    static_cast<std::size_t>(offset_.y + y * f) * target->pitch +
                    static_cast<std::size_t>(offset_.x + r.left * f) * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(dst);
        if (direct && f == 1) {
            std::memcpy(row, src, bytes);
        } else if (stream) {
#if defined(__SSE2__)
            StreamWidenedTwice(src, row, reinterpret_cast<std::uint32_t*>(dst + target->pitch),
                               r.Width());
#endif
            continue;
        } else if (direct && f == 2) {
            Widen<2>(src, row, r.Width());
        } else if (direct && f == 3) {
            Widen<3>(src, row, r.Width());
        } else if (direct && f == 4) {
            Widen<4>(src, row, r.Width());
        } else {
            for (int x = 0; x < r.Width(); ++x) {
                const std::uint32_t p = src[x];
                const std::uint32_t mapped = direct ? p
                                                    : SDL_MapRGB(target->format, (p >> 16) & 0xFF,
                                                                 (p >> 8) & 0xFF, p & 0xFF);
                for (int k = 0; k < f; ++k) row[x * f + k] = mapped;
            }
        }
        for (int k = 1; k < f; ++k)
            std::memcpy(dst + static_cast<std::size_t>(k) * target->pitch, dst, bytes);
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence();
#endif
}

int SdlHost::DisplayOf(std::optional<WindowSettings::Position> position) const {
    if (!position) return 0;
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
    const int fx = usable.w / plat::kScreenWidth;
    const int fy = (usable.h - 32) / plat::kScreenHeight;
    return std::max(1, std::min(fx, fy));
}

bool SdlHost::OnOneDisplay(WindowSettings::Position at, int width, int height) const {
    const SDL_Rect window{at.x, at.y, width, height};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, both;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &both) &&
            both.w == width && both.h == height)
            return true;
    }
    return false;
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
    if (!window_ || fullScreen_) return position_;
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
    if (position_ && OnOneDisplay(*position_, width, height)) {
        x = position_->x;
        y = position_->y;
    } else {
        position_.reset();
    }
    window_ = SDL_CreateWindow(title_.empty() ? "Sortaval" : title_.c_str(), x, y, width, height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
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
    int f = scale_;
    if (fullScreen_)
        f = std::max(1, std::min(width / plat::kScreenWidth, height / plat::kScreenHeight));
    const plat::Point offset{std::max(0, (width - plat::kScreenWidth * f) / 2),
                             std::max(0, (height - plat::kScreenHeight * f) / 2)};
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
    SDL_RaiseWindow(window_);
    input_.PointerMayBeStale();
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
            if (!fullScreen_) position_ = FramePosition(e.data1, e.data2);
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
