// sortaval: the program in an SDL2 window. The 640 x 480 desktop is shown at the largest
// whole scale that fits the display (or the one --scale asks for), with crisp
// nearest-neighbour pixels; F11 shows it on the full screen, centred on black.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "app/StartupError.h"
#include "history/DeliveredHistory.h"
#include "history/StoreLocation.h"
#include "history/StoreSession.h"
#include "host/ClampToScreen.h"
#include "host/InstanceChannel.h"
#include "platform/gdi/Png.h"
#include "platform/file/WholeFile.h"
#include "platform/user/Desktop.h"
#include "resources/Resources.h"

namespace {

using sortaval::History;

// Video drivers that open no window a user can see.
bool InvisibleDriver(const char* name) {
    return name && (std::string_view(name) == "offscreen" || std::string_view(name) == "dummy");
}

class SdlHost : public plat::Host {
public:
    explicit SdlHost(int scale) : requestedScale_(scale) {}
    ~SdlHost() override {
        if (icon_) SDL_FreeSurface(icon_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }

    // Opens the video system; false with the message on standard error when there is no
    // display to show a window on.
    bool Init() {
        // The window surface and SDL's software renderer are otherwise backed by OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The window's class, which the desktop entry's StartupWMClass names, whatever the
        // executable is called.
        ::setenv("SDL_VIDEO_X11_WMCLASS", "sortaval", 1);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "sortaval", 1);
        // The program reads keys, never composed text: Xlib's input method need not build the
        // locale's table of compose sequences (half a megabyte for UTF-8 locales).
        ::setenv("XCOMPOSEFILE", "/dev/null", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        initialised_ = true;
        if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
            std::cerr << "sortaval: no display to open a window on\n";
            return false;
        }
        raiseEvent_ = SDL_RegisterEvents(1);
        return true;
    }

    // From any thread: show the window (restored if minimised) in front of the others.
    void RequestRaise() {
        if (raiseEvent_ == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = raiseEvent_;
        SDL_PushEvent(&e);
    }

    bool Failed() const { return failed_; }

    bool WaitInput(plat::InputEvent& event) override {
        if (failed_) return false;
        SDL_Event e;
        while (SDL_WaitEvent(&e)) {
            if (Translate(e, event)) return true;
            if (failed_) return false;
        }
        return false;
    }

    // At scale 1, in a window, the window's own pixels when they are laid out as the frame:
    // the desktop composes into them and a present copies nothing.
    std::uint32_t* FrameMemory(int width, int height, int& stride) override {
        lent_ = nullptr;
        if (!window_) return nullptr;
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
            target->h != height || !Direct(target) || SDL_MUSTLOCK(target) ||
            target->pitch % 4 != 0)
            return nullptr;
        lent_ = static_cast<std::uint32_t*>(target->pixels);
        stride = target->pitch / 4;
        return lent_;
    }

    // Copies the damaged rectangles, scaled by the whole factor, into the window's surface and
    // updates those parts of the window alone; after a change of layout, all of it. A frame
    // composed into the window's own pixels is only updated.
    void Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) override {
        if (!window_ && !CreateWindow()) {
            failed_ = true;
            return;
        }
        last_ = &frame;
        const bool lentFrame = lent_ && frame.Height() > 0 && frame.Row(0) == lent_;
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
                    std::memset(
                        static_cast<std::uint8_t*>(target->pixels) +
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

    void PresentWhole() {
        if (!last_) return;
        const plat::Rect whole = last_->Bounds();
        Present(*last_, {&whole, 1});
    }

    void ToggleFullScreen() override {
        if (!window_) return;
        fullScreen_ = !fullScreen_;
        if (SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
            0) {
            fullScreen_ = !fullScreen_;
            return;
        }
        if (!fullScreen_)
            SDL_SetWindowSize(window_, plat::kScreenWidth * scale_, plat::kScreenHeight * scale_);
        lost_ = true;
        PresentWhole();
    }

    bool SavePicture(const plat::Surface& frame, const std::string& path,
                     std::string& error) override {
        return plat::WritePng(frame, path, error);
    }

    bool Minimize() override {
        if (!window_) return false;
        SDL_MinimizeWindow(window_);
        return true;
    }

    void SetTitle(const char* title) override {
        if (title_ == title) return;
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title);
    }

private:
    // Each pixel repeated F times; with F known the compiler writes whole vectors.
    template <int F>
    static void Widen(const std::uint32_t* src, std::uint32_t* dst, int count) {
        for (int x = 0; x < count; ++x)
            for (int k = 0; k < F; ++k) dst[x * F + k] = src[x];
    }

    // Pixels laid out as the frame's, 0x00RRGGBB.
    static bool Direct(const SDL_Surface* target) {
        return target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
               target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
    }

    void CopyScaled(const plat::Surface& frame, plat::Rect r, SDL_Surface* target) const {
        const int f = shownScale_;
        const bool direct = Direct(target);
        const std::size_t bytes = static_cast<std::size_t>(r.Width()) * f * 4;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint32_t* src = frame.Row(y) + r.left;
            auto* dst = reinterpret_cast<std::uint8_t*>(target->pixels) +
                        static_cast<std::size_t>(offset_.y + y * f) * target->pitch +
                        static_cast<std::size_t>(offset_.x + r.left * f) * 4;
            auto* row = reinterpret_cast<std::uint32_t*>(dst);
            if (direct && f == 1) {
                std::memcpy(row, src, bytes);
            } else if (direct && f == 2) {
                Widen<2>(src, row, r.Width());
            } else if (direct && f == 3) {
                Widen<3>(src, row, r.Width());
            } else if (direct && f == 4) {
                Widen<4>(src, row, r.Width());
            } else {
                for (int x = 0; x < r.Width(); ++x) {
                    const std::uint32_t p = src[x];
                    const std::uint32_t mapped = direct
                                                     ? p
                                                     : SDL_MapRGB(target->format, (p >> 16) & 0xFF,
                                                                  (p >> 8) & 0xFF, p & 0xFF);
                    for (int k = 0; k < f; ++k) row[x * f + k] = mapped;
                }
            }
            for (int k = 1; k < f; ++k)
                std::memcpy(dst + static_cast<std::size_t>(k) * target->pitch, dst, bytes);
        }
    }

    bool CreateWindow() {
        SDL_Rect usable;
        scale_ = 1;
        if (requestedScale_ > 0) {
            scale_ = requestedScale_;
        } else if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            int fx = usable.w / plat::kScreenWidth;
            int fy = (usable.h - 32) / plat::kScreenHeight;
            scale_ = std::max(1, std::min(fx, fy));
        }
        window_ =
            SDL_CreateWindow(title_.empty() ? "Sortaval" : title_.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, plat::kScreenWidth * scale_,
                             plat::kScreenHeight * scale_, SDL_WINDOW_SHOWN);
        if (!window_) {
            std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        const plat::Bitmap& icon = sortaval::IconVA();
        iconPixels_.resize(icon.pixels.size());
        for (std::size_t i = 0; i < icon.pixels.size(); ++i)
            iconPixels_[i] = plat::Surface::ToPixel(icon.pixels[i]) | 0xFF000000u;
        icon_ = SDL_CreateRGBSurfaceFrom(iconPixels_.data(), icon.width, icon.height, 32,
                                         icon.width * 4, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                         0xFF000000);
        if (icon_) SDL_SetWindowIcon(window_, icon_);
        return true;
    }

    // The scale and the top-left corner of the picture in a target of that size: the window's
    // own scale, or on the full screen the largest whole one that fits, centred.
    void Layout(int width, int height) {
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

    static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    plat::Point Map(int x, int y) const {
        return sortaval::ClampToScreen(
            {FloorDiv(x - offset_.x, shownScale_), FloorDiv(y - offset_.y, shownScale_)});
    }

    // The pointer now, in window pixels. After the window manager restores the window, SDL
    // still reports the position the pointer had when the window was hidden.
    plat::Point PointerNow(int eventX, int eventY) const {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window_, &wx, &wy);
        const int x = gx - wx, y = gy - wy;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {eventX, eventY};
        return {x, y};
    }

    void Raise() {
        if (!window_) return;
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
        if (!(flags & SDL_WINDOW_SHOWN) || (flags & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        pointerStale_ = true;
    }

    bool Translate(const SDL_Event& e, plat::InputEvent& out) {
        using Type = plat::InputEvent::Type;
        if (e.type == raiseEvent_) {
            Raise();
            return false;
        }
        switch (e.type) {
            case SDL_QUIT: out.type = Type::Close; return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        clearTarget_ = true;
                        lost_ = true;
                        PresentWhole();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: PresentWhole(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: pointerStale_ = true; break;
                    default: break;
                }
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                out = {};
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
                plat::Point at{e.button.x, e.button.y};
                if (e.type == SDL_MOUSEBUTTONDOWN && pointerStale_) {
                    at = PointerNow(at.x, at.y);
                    pointerStale_ = false;
                }
                out.pos = Map(at.x, at.y);
                altAlone_ = false;
                return true;
            }
            case SDL_MOUSEMOTION:
                out = {};
                out.type = Type::MouseMove;
                out.pos = Map(e.motion.x, e.motion.y);
                pointerStale_ = false;
                return true;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_LALT || k == SDLK_RALT) {
                    altAlone_ = !e.key.repeat;
                    return false;
                }
                altAlone_ = false;
                out = {};
                out.type = Type::KeyDown;
                out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                switch (k) {
                    case SDLK_TAB: out.key = plat::Key::Tab; break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: out.key = plat::Key::Return; break;
                    case SDLK_SPACE: out.key = plat::Key::Space; break;
                    case SDLK_ESCAPE: out.key = plat::Key::Escape; break;
                    case SDLK_LEFT: out.key = plat::Key::Left; break;
                    case SDLK_RIGHT: out.key = plat::Key::Right; break;
                    case SDLK_UP: out.key = plat::Key::Up; break;
                    case SDLK_DOWN: out.key = plat::Key::Down; break;
                    case SDLK_BACKSPACE: out.key = plat::Key::Backspace; break;
                    case SDLK_F1: out.key = plat::Key::F1; break;
                    case SDLK_F4: out.key = plat::Key::F4; break;
                    case SDLK_F10: out.key = plat::Key::F10; break;
                    case SDLK_F11: out.key = plat::Key::F11; break;
                    case SDLK_F12: out.key = plat::Key::F12; break;
                    case SDLK_KP_0:
                        out.key = plat::Key::Character;
                        out.ch = '0';
                        break;
                    default:
                        if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
                            out.key = plat::Key::Character;
                            out.ch = static_cast<char>(k);
                            break;
                        }
                        if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
                            out.key = plat::Key::Character;
                            out.ch = static_cast<char>('1' + (k - SDLK_KP_1));
                            break;
                        }
                        return false;
                }
                return true;
            }
            case SDL_KEYUP:
                // Alt pressed and released alone enters the menu bar.
                if ((e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT) && altAlone_) {
                    altAlone_ = false;
                    out = {};
                    out.type = Type::KeyDown;
                    out.key = plat::Key::Alt;
                    return true;
                }
                return false;
            default: return false;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* icon_ = nullptr;
    std::vector<std::uint32_t> iconPixels_;
    const plat::Surface* last_ = nullptr;
    std::uint32_t* lent_ = nullptr;  // the window's pixels the desktop composes into
    bool lost_ = false;              // since lent, the window's size changed
    std::string title_;
    int requestedScale_ = 0;  // 0: the largest that fits
    int scale_ = 1;           // in a window
    int shownScale_ = 1;      // now, in a window or on the full screen
    plat::Point offset_{};
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool clearTarget_ = true;
    bool fullScreen_ = false;
    bool pointerStale_ = false;
    Uint32 raiseEvent_ = static_cast<Uint32>(-1);
    bool initialised_ = false;
    bool failed_ = false;
    bool altAlone_ = false;
};

// A failure before the start screen: the message on standard error and in a box of ours.
int ShowError(SdlHost& host, const std::string& message) {
    std::cerr << "sortaval: " << message << "\n";
    plat::Desktop desktop;
    sortaval::ShowStartupError(desktop, host, message);
    return 1;
}

constexpr const char* kUsage =
    "usage: sortaval [--scale N]\n"
    "Analyses the results of the Lotto 6/44 in a window of 640 x 480 pixels.\n"
    "  --scale N   show the window N times as large (a whole number from 1 to 16);\n"
    "              without it, the largest that fits the screen\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "Keys: Escape leaves a screen, F1 opens its help, F11 switches to the full screen,\n"
    "F12 saves a picture of the screen.\n";

constexpr int kMaxScale = 16;

int Usage() {
    std::cerr << kUsage;
    return 2;
}

// The scale's text: a whole number 1..16, or 0 when it is not one.
int ParseScale(const std::string& text) {
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return 0;
    const int n = std::stoi(text);
    return n >= 1 && n <= kMaxScale ? n : 0;
}

// A display to open a window on: without one SDL picks a driver that shows nothing, and the
// program would wait for ever on a window no one sees.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocks from 128 kB up, a window's surface (1.2 MB) above all, get mappings of their own,
    // which go back to the system when they are freed. Left to itself, glibc raises this
    // threshold to the size of the first such block freed, and the next surfaces then come
    // from the heap and stay with the process when a screen closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    int scale = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            std::cout << (arg == "--help" ? kUsage : "sortaval " SORTAVAL_VERSION "\n");
            std::string error;
            if (plat::CloseStandardOutput(error)) return 0;
            std::cerr << "sortaval: " << error << "\n";
            return 1;
        }
        std::string value;
        if (arg == "--scale" && i + 1 < argc)
            value = argv[++i];
        else if (arg.rfind("--scale=", 0) == 0)
            value = arg.substr(8);
        else
            return Usage();
        scale = ParseScale(value);
        if (scale == 0) {
            std::cerr << "sortaval: --scale needs a whole number from 1 to " << kMaxScale << "\n";
            return 2;
        }
    }
    if (!DisplayNamed()) {
        std::cerr << "sortaval: no display to open a window on\n";
        return 1;
    }
    SdlHost host(scale);
    if (!host.Init()) return 1;

    sortaval::StoreSession session = sortaval::OpenUserStore(sortaval::ProgramDirectory());
    plat::Desktop desktop;
    if (session.InUse()) {
        // The running program shows its window; this one ends at once.
        if (!sortaval::AskToRaise(session.store.file)) std::cerr << "sortaval: already running\n";
        sortaval::AnalyzerApplication second(desktop, host, true);
        return second.Run();
    }
    // While this program holds the store, a second start shows its window: the start screen,
    // or the box that says why the store cannot be used.
    sortaval::InstanceListener listener;
    if (session.store.Ready())
        listener.Listen(session.store.file, [&host] { host.RequestRaise(); });
    if (!session.Ready()) return ShowError(host, session.Error());
    const std::string notice =
        session.createdFromDelivered ? sortaval::DeliveredHistoryNotice(*session.history) : "";
    sortaval::InstallHistory(std::move(*session.history), session.store.file);
    sortaval::AnalyzerApplication app(desktop, host);
    app.SetStartNotice(notice);
    const int status = app.Run();
    return host.Failed() ? 1 : status;
}
