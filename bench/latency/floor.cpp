// The bare SDL2 program that bench/xvfb_latency.sh runs beside the real one, on a twin display
// and with the same preloaded timing shim: it waits for input events as the program does, and
// on each press and each release of the left button it fills the rectangles the program
// updated for that event with a new colour and updates those rectangles of the window, as
// the program does. What it costs is the least any SDL2 program pays for the same change.
// Rectangles are in window pixels, "x,y,w,h" separated by spaces, or "whole" for the whole
// window; it runs until the window is closed. With --server it scales as the program does
// on X11 (src/host/XRenderPresenter.cpp, the same code): it fills the rectangles at 1 x in the
// frame it shares with the X server and has the server draw them enlarged into the window.
// Usage: sortaval_latency_floor SCALE PRESS_RECTS RELEASE_RECTS [--server]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/XRenderPresenter.h"

namespace {

struct Update {
    bool whole = false;
    std::vector<SDL_Rect> rects;
};

bool Parse(const char* text, Update& out) {
    if (std::strcmp(text, "whole") == 0) {
        out.whole = true;
        return true;
    }
    const char* p = text;
    for (;;) {
        SDL_Rect r;
        int used = 0;
        if (std::sscanf(p, " %d,%d,%d,%d%n", &r.x, &r.y, &r.w, &r.h, &used) != 4) break;
        out.rects.push_back(r);
        p += used;
    }
    return !out.rects.empty();
}

// Each row with the C library's memset, the fastest plain fill at hand: SDL_FillRect took
// more than twice as long for the chart area on the test machine.
void Fill(SDL_Surface* surface, const SDL_Rect& r, int byte) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memset(static_cast<char*>(surface->pixels) + static_cast<long>(y) * surface->pitch +
                        static_cast<long>(r.x) * 4,
                    byte, static_cast<std::size_t>(r.w) * 4);
}

// The same at 1 x in the frame the X server enlarges: each rectangle (in window pixels, whole
// multiples of the scale) filled in the frame, then drawn by the server.
void FillAndPresent(sortaval::XRenderPresenter& server, int scale,
                    const std::vector<SDL_Rect>& rects, int byte,
                    sortaval::XRenderPresenter::Around around, int width, int height) {
    std::vector<plat::Rect> frameRects;
    for (const SDL_Rect& r : rects) {
        const plat::Rect f =
            plat::Rect::FromSize(r.x / scale, r.y / scale, r.w / scale, r.h / scale);
        for (int y = f.top; y < f.bottom; ++y)
            std::memset(server.Pixels() + static_cast<long>(y) * server.Stride() + f.left, byte,
                        static_cast<std::size_t>(f.Width()) * 4);
        frameRects.push_back(f);
    }
    server.Present(frameRects, scale, {0, 0}, around, width, height);
}

// What a press or a release of the left button updates; nothing for any other event.
const Update* ClickOf(const SDL_Event& e, const Update& press, const Update& release) {
    if ((e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) ||
        e.button.button != SDL_BUTTON_LEFT)
        return nullptr;
    return e.type == SDL_MOUSEBUTTONDOWN ? &press : &release;
}

}  // namespace

int main(int argc, char** argv) {
    const bool byServer = argc == 5 && std::strcmp(argv[4], "--server") == 0;
    if (argc != 4 && !byServer) {
        std::fprintf(stderr,
                     "usage: sortaval_latency_floor SCALE PRESS_RECTS RELEASE_RECTS [--server]\n");
        return 2;
    }
    const int scale = std::atoi(argv[1]);
    Update press, release;
    if (scale < 1 || scale > 16 || !Parse(argv[2], press) || !Parse(argv[3], release)) return 2;
    // As the program does: a plain shared-memory surface, and no table of compose sequences.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Latency floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         640 * scale, 480 * scale, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    const int width = 640 * scale, height = 480 * scale;
    if (byServer) {
        using Around = sortaval::XRenderPresenter::Around;
        const std::unique_ptr<sortaval::XRenderPresenter> server =
            sortaval::XRenderPresenter::Create(window, 640, 480);
        if (!server) {
            std::fprintf(stderr, "sortaval_latency_floor: the X server cannot scale the window\n");
            return 1;
        }
        FillAndPresent(*server, scale, {{0, 0, width, height}}, 0xC0, Around::Cleared, width,
                       height);
        int colour = 0;
        SDL_Event e;
        while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                const plat::Rect whole{0, 0, 640, 480};
                server->Present({&whole, 1}, scale, {0, 0}, Around::Cleared, width, height);
                continue;
            }
            const Update* click = ClickOf(e, press, release);
            if (!click) continue;
            const Update& u = *click;
            colour = (colour + 1) & 0xFF;
            FillAndPresent(*server, scale,
                           u.whole ? std::vector<SDL_Rect>{{0, 0, width, height}} : u.rects, colour,
                           Around::Kept, width, height);
        }
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return 1;
    SDL_FillRect(surface, nullptr, 0x00C0C0C0);
    SDL_UpdateWindowSurface(window);
    int colour = 0;
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_UpdateWindowSurface(window);
            continue;
        }
        const Update* click = ClickOf(e, press, release);
        if (!click) continue;
        const Update& u = *click;
        colour = (colour + 1) & 0xFF;
        if (u.whole) {
            Fill(surface, {0, 0, surface->w, surface->h}, colour);
            SDL_UpdateWindowSurface(window);
        } else {
            for (const SDL_Rect& r : u.rects) Fill(surface, r, colour);
            SDL_UpdateWindowSurfaceRects(window, u.rects.data(), static_cast<int>(u.rects.size()));
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
