// The start-up reference for bench/startup.sh: the least an SDL2 program does to show a
// picture in a window surface. It opens the video system, a window of 640 x 480 times the
// scale and its surface, fills the surface and updates the window, then waits for the window
// to be closed. Like the program, it asks for a surface in memory shared with the X server
// and reads no compose sequences (XCOMPOSEFILE=/dev/null, on X11 as cheap as the program's
// table of none); with --default-surface it leaves SDL its default, which on
// X11 backs the surface with an OpenGL texture and loads the OpenGL libraries first.
// Usage: sortaval_startup_reference [--scale N] [--default-surface]
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int scale = 1;
    bool defaultSurface = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--default-surface") == 0)
            defaultSurface = true;
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else
            return 2;
    }
    if (scale < 1 || scale > 16) return 2;
    if (!defaultSurface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Start-up reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         640 * scale, 480 * scale, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 128, 128));
    SDL_UpdateWindowSurface(window);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
