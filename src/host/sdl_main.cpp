// sortaval: the program in an SDL2 window. The 640 x 480 desktop is shown at the largest
// whole scale that fits the display, with crisp nearest-neighbour pixels.
#include <SDL.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "app/StartupError.h"
#include "history/StoreLocation.h"
#include "history/StoreSession.h"
#include "host/ClampToScreen.h"
#include "platform/user/Desktop.h"
#include "resources/Resources.h"

namespace {

using sortaval::History;

class SdlHost : public plat::Host {
public:
    ~SdlHost() override {
        if (icon_) SDL_FreeSurface(icon_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }

    bool WaitInput(plat::InputEvent& event) override {
        SDL_Event e;
        while (SDL_WaitEvent(&e)) {
            if (Translate(e, event)) return true;
        }
        return false;
    }

    void Present(const plat::Surface& frame) override {
        if (!window_ && !CreateWindow()) return;
        last_ = &frame;
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        SDL_LockSurface(target);
        const int f = scale_;
        const bool direct = target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
                            target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
        for (int y = 0; y < frame.Height() && y * f < target->h; ++y) {
            const std::uint32_t* src = frame.Row(y);
            auto* dst = reinterpret_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(y) * f * target->pitch;
            auto* row = reinterpret_cast<std::uint32_t*>(dst);
            const int width = std::min(frame.Width(), target->w / f);
            if (direct && f == 1) {
                std::memcpy(row, src, static_cast<std::size_t>(width) * 4);
            } else {
                for (int x = 0; x < width; ++x) {
                    std::uint32_t p = src[x];
                    std::uint32_t mapped = direct ? p : SDL_MapRGB(target->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                    for (int k = 0; k < f; ++k) row[x * f + k] = mapped;
                }
            }
            for (int k = 1; k < f; ++k)
                std::memcpy(dst + static_cast<std::size_t>(k) * target->pitch, dst, static_cast<std::size_t>(width) * f * 4);
        }
        SDL_UnlockSurface(target);
        SDL_UpdateWindowSurface(window_);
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
    bool CreateWindow() {
        // The window surface and SDL's software renderer are otherwise backed by OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        initialised_ = true;
        SDL_Rect usable;
        scale_ = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            int fx = usable.w / plat::kScreenWidth;
            int fy = (usable.h - 32) / plat::kScreenHeight;
            scale_ = std::max(1, std::min(fx, fy));
        }
        window_ = SDL_CreateWindow(title_.empty() ? "Sortaval" : title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, plat::kScreenWidth * scale_, plat::kScreenHeight * scale_,
                                   SDL_WINDOW_SHOWN);
        if (!window_) {
            std::cerr << "sortaval: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        const plat::Bitmap& icon = sortaval::IconVA();
        iconPixels_.resize(icon.pixels.size());
        for (std::size_t i = 0; i < icon.pixels.size(); ++i) iconPixels_[i] = plat::Surface::ToPixel(icon.pixels[i]) | 0xFF000000u;
        icon_ = SDL_CreateRGBSurfaceFrom(iconPixels_.data(), icon.width, icon.height, 32, icon.width * 4, 0x00FF0000,
                                         0x0000FF00, 0x000000FF, 0xFF000000);
        if (icon_) SDL_SetWindowIcon(window_, icon_);
        return true;
    }

    plat::Point Map(int x, int y) const { return sortaval::ClampToScreen({x / scale_, y / scale_}); }

    bool Translate(const SDL_Event& e, plat::InputEvent& out) {
        using Type = plat::InputEvent::Type;
        switch (e.type) {
            case SDL_QUIT:
                out.type = Type::Close;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && last_) Present(*last_);
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
                out.pos = Map(e.button.x, e.button.y);
                altAlone_ = false;
                return true;
            case SDL_MOUSEMOTION:
                out.type = Type::MouseMove;
                out.pos = Map(e.motion.x, e.motion.y);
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
                    case SDLK_F10: out.key = plat::Key::F10; break;
                    case SDLK_F4: out.key = plat::Key::F4; break;
                    default:
                        if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
                            out.key = plat::Key::Character;
                            out.ch = static_cast<char>(k);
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
            default:
                return false;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* icon_ = nullptr;
    std::vector<std::uint32_t> iconPixels_;
    const plat::Surface* last_ = nullptr;
    std::string title_;
    int scale_ = 1;
    bool initialised_ = false;
    bool altAlone_ = false;
};

// A failure before the start screen: the message on standard error and in a box of ours.
int ShowError(SdlHost& host, const std::string& message) {
    std::cerr << "sortaval: " << message << "\n";
    plat::Desktop desktop;
    sortaval::ShowStartupError(desktop, host, message);
    return 1;
}

}  // namespace

int main(int, char**) {
    SdlHost host;
    sortaval::StoreSession session = sortaval::OpenUserStore(sortaval::ProgramDirectory());
    plat::Desktop desktop;
    if (session.InUse()) {
        std::cerr << "sortaval: already running\n";
        sortaval::AnalyzerApplication second(desktop, host, true);
        return second.Run();
    }
    if (!session.Ready()) return ShowError(host, session.Error());
    sortaval::InstallHistory(std::move(*session.history), session.store.file);
    sortaval::AnalyzerApplication app(desktop, host);
    return app.Run();
}
