// Click-to-present latency of the real program, measured inside it: preloaded, this records
// when a mouse-button event leaves SDL_WaitEvent and when the next update of the window
// surface returns, and appends to the file named by SORTAVAL_LATENCY_LOG one line per event:
// the kind, the microseconds from the event to the return, and of those the microseconds
// spent inside the update, and the rectangles updated, "x,y,w,h" each, or "whole"
// ("up 733 250 3,3,634,391 280,440,80,26"). The same shim times the bare program beside it.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point pendingSince;
Uint32 pendingType = 0;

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

}  // extern "C"
