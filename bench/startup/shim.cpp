// Start-up time of an SDL2 program, measured from its start to its first presented frame:
// preloaded, this ends the program as soon as its first update of the window surface returns,
// after appending to the file named by STARTUP_LOG the microseconds since the wall-clock time
// in STARTUP_T0 (seconds since the epoch with a fraction, as bash's EPOCHREALTIME gives it,
// taken just before the program was started). Where the X server scales the window
// (src/host/XRenderPresenter.cpp), the first update is the first XSync after the server was
// asked to draw into the window (XRenderComposite).
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool composited = false;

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

void XRenderComposite(Display* display, int op, Picture source, Picture mask, Picture target,
                      int sourceX, int sourceY, int maskX, int maskY, int targetX, int targetY,
                      unsigned width, unsigned height) {
    static auto real = Next<void (*)(Display*, int, Picture, Picture, Picture, int, int, int, int,
                                     int, int, unsigned, unsigned)>("XRenderComposite");
    composited = true;
    real(display, op, source, mask, target, sourceX, sourceY, maskX, maskY, targetX, targetY, width,
         height);
}

// Only the program's own calls come here: SDL calls Xlib through pointers it looked up itself.
int XSync(Display* display, Bool discard) {
    static auto real = Next<int (*)(Display*, Bool)>("XSync");
    const int result = real(display, discard);
    if (composited) FirstFrame();
    return result;
}

}  // extern "C"
