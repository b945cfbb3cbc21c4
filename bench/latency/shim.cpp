// Click-to-present latency of the real program, measured inside it: preloaded, this records
// when a mouse-button event leaves SDL_WaitEvent and when the next update of the window
// surface returns, and appends to the file named by SORTAVAL_LATENCY_LOG one line per event:
// the kind, the microseconds from the event to the return, and of those the microseconds
// spent inside the update, and the rectangles updated, "x,y,w,h" each, or "whole"
// ("up 733 250 3,3,634,391 280,440,80,26"). The same shim times the bare program beside it.
// Where the X server scales the window (src/host/XRenderPresenter.cpp), the update is instead
// the server's drawing of the rectangles, XRenderComposite each, and the XSync after them that
// returns once the server has drawn them: timed from the first of those composites to the
// return of that sync, the rectangles being the composites' targets in the window.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point pendingSince;
Uint32 pendingType = 0;
// The rectangles the X server was asked to draw since the event, and when the first was.
std::array<SDL_Rect, 64> composited;
int compositedCount = 0;
Clock::time_point compositeStart;

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Presented(Clock::time_point updateStart, const SDL_Rect* rects, int count) {
    if (!pendingType) return;
    const Clock::time_point now = Clock::now();
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(now - pendingSince).count();
    const auto inside =
        std::chrono::duration_cast<std::chrono::microseconds>(now - updateStart).count();
    if (const char* path = std::getenv("SORTAVAL_LATENCY_LOG")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s %lld %lld", pendingType == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                         static_cast<long long>(us), static_cast<long long>(inside));
            if (!rects) std::fprintf(f, " whole");
            for (int i = 0; rects && i < count; ++i)
                std::fprintf(f, " %d,%d,%d,%d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    pendingType = 0;
}

}  // namespace

extern "C" {

int SDL_WaitEvent(SDL_Event* event) {
    static auto real = Next<int (*)(SDL_Event*)>("SDL_WaitEvent");
    const int got = real(event);
    if (got && event && (event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP)) {
        pendingType = event->type;
        pendingSince = Clock::now();
    }
    return got;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const Clock::time_point start = Clock::now();
    const int result = real(window);
    Presented(start, nullptr, 0);
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const Clock::time_point start = Clock::now();
    const int result = real(window, rects, count);
    Presented(start, rects, count);
    return result;
}

void XRenderComposite(Display* display, int op, Picture source, Picture mask, Picture target,
                      int sourceX, int sourceY, int maskX, int maskY, int targetX, int targetY,
                      unsigned width, unsigned height) {
    static auto real = Next<void (*)(Display*, int, Picture, Picture, Picture, int, int, int, int,
                                     int, int, unsigned, unsigned)>("XRenderComposite");
    if (pendingType) {
        if (compositedCount == 0) compositeStart = Clock::now();
        if (compositedCount < static_cast<int>(composited.size()))
            composited[compositedCount++] =
                SDL_Rect{targetX, targetY, static_cast<int>(width), static_cast<int>(height)};
    }
    real(display, op, source, mask, target, sourceX, sourceY, maskX, maskY, targetX, targetY, width,
         height);
}

// Only the program's own calls come here: SDL calls Xlib through pointers it looked up itself.
int XSync(Display* display, Bool discard) {
    static auto real = Next<int (*)(Display*, Bool)>("XSync");
    const int result = real(display, discard);
    if (compositedCount > 0) {
        Presented(compositeStart, composited.data(), compositedCount);
        compositedCount = 0;
    }
    return result;
}

}  // extern "C"
