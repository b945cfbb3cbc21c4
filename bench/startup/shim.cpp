// Start-up time of an SDL2 program, measured from its start to its first presented frame:
// preloaded, this ends the program as soon as its first update of the window surface returns,
// after appending to the file named by STARTUP_LOG the microseconds since the wall-clock time
// in STARTUP_T0 (seconds since the epoch with a fraction, as bash's EPOCHREALTIME gives it,
// taken just before the program was started).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

[[noreturn]] void FirstFrame() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const char* t0 = std::getenv("STARTUP_T0");
    const char* path = std::getenv("STARTUP_LOG");
    if (t0 && path) {
        const double start = std::strtod(t0, nullptr);
        const double us = std::chrono::duration<double, std::micro>(now).count() - start * 1e6;
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%.0f\n", us);
            std::fclose(f);
        }
    }
    _exit(0);
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    real(window);
    FirstFrame();
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real =
        Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    real(window, rects, count);
    FirstFrame();
}

}  // extern "C"
