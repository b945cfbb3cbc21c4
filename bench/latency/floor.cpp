// What the least an SDL2 program can do costs on this display: bench/xvfb_latency.sh runs this
// beside the program. At the scale given, it fills the window-surface pixels of the regression
// screen's chart area (the part "Number UP" repaints) with one colour and updates that
// rectangle, once every 20 ms like the clicks, and prints the medians of the fill, of the
// update and of both: "floor 370 99 271" (microseconds).
// Usage: sortaval_latency_floor SCALE [TIMES]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long Micros(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

long Median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const int times = argc > 2 ? std::atoi(argv[2]) : 120;
    if (scale < 1 || scale > 16 || times < 1) return 2;
    // The same plain shared-memory surface the program asks for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Latency floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         640 * scale, 480 * scale, SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_UpdateWindowSurface(window);
    // The chart area, {3, 3, 637, 394} on the 640 x 480 screen.
    const SDL_Rect chart{3 * scale, 3 * scale, 634 * scale, 391 * scale};
    std::vector<long> fills, updates, both;
    for (int i = 0; i < times; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const Clock::time_point start = Clock::now();
        for (int y = chart.y; y < chart.y + chart.h; ++y)
            std::memset(static_cast<char*>(surface->pixels) +
                            static_cast<long>(y) * surface->pitch + static_cast<long>(chart.x) * 4,
                        i & 0xFF, static_cast<std::size_t>(chart.w) * 4);
        const Clock::time_point filled = Clock::now();
        SDL_UpdateWindowSurfaceRects(window, &chart, 1);
        const Clock::time_point done = Clock::now();
        fills.push_back(Micros(filled - start));
        updates.push_back(Micros(done - filled));
        both.push_back(Micros(done - start));
    }
    std::printf("floor %ld %ld %ld\n", Median(both), Median(fills), Median(updates));
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
