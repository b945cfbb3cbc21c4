// What a person sees of a click, measured from outside the programs: bench/xvfb_latency.sh runs
// this X client against the program and the bare program, each on its own twin display. It
// injects each press and each release of the left button with XTest and times it to the last
// DAMAGE notice of the window that follows (the last one before the window stays still for a
// while): from the moment the X server is asked for the click to the moment it has drawn what
// the program answered. The clicks go to the two displays in turn, the first one alternating,
// so that neither is favoured by what the machine does meanwhile. It prints, for the press and
// for the release, the median of each window and the ratio of the first to the second.
// Usage: sortaval_latency_seen CLICKS DISPLAY WINDOW X Y DISPLAY WINDOW X Y
//   (X Y: where to click, in the display's root pixels; WINDOW: the window's id)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// After the last notice, this long without another ends a click's wait.
constexpr long kQuietNs = 40'000'000;
// A click that shows nothing in this long counts as lost.
constexpr long kGiveUpNs = 2'000'000'000;

long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000L + t.tv_nsec;
}

struct Target {
    Display* display = nullptr;
    Window window = 0;
    int x = 0, y = 0;
    int damageEvent = 0;
    Damage damage = 0;
    std::vector<double> press, release;  // microseconds
};

bool Open(Target& t, const char* name, const char* window, const char* x, const char* y) {
    t.display = XOpenDisplay(name);
    if (!t.display) {
        std::fprintf(stderr, "seen: cannot open display %s\n", name);
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(t.display, &event, &error, &major, &minor) ||
        !XDamageQueryExtension(t.display, &t.damageEvent, &error)) {
        std::fprintf(stderr, "seen: display %s lacks XTEST or DAMAGE\n", name);
        return false;
    }
    t.window = std::strtoul(window, nullptr, 0);
    t.x = std::atoi(x);
    t.y = std::atoi(y);
    t.damage = XDamageCreate(t.display, t.window, XDamageReportRawRectangles);
    XTestFakeMotionEvent(t.display, DefaultScreen(t.display), t.x, t.y, CurrentTime);
    XSync(t.display, False);
    return true;
}

// Reads every event there is; the time of the last damage notice of the window, or 0.
long Drain(Target& t) {
    long last = 0;
    while (XPending(t.display) > 0) {
        XEvent e;
        XNextEvent(t.display, &e);
        if (e.type == t.damageEvent + XDamageNotify) last = Now();
    }
    return last;
}

// One press or release, timed to the window's last damage notice; negative when none came.
double Click(Target& t, bool press) {
    Drain(t);
    const long start = Now();
    XTestFakeButtonEvent(t.display, 1, press ? True : False, CurrentTime);
    XFlush(t.display);
    long last = 0;
    for (;;) {
        const long now = Now();
        if (last == 0 && now - start > kGiveUpNs) return -1;
        const long until = last ? last + kQuietNs : start + kGiveUpNs;
        if (now >= until) break;
        pollfd fd{ConnectionNumber(t.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>((until - now) / 1'000'000) + 1);
        if (const long seen = Drain(t)) last = seen;
    }
    return static_cast<double>(last - start) / 1000.0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr,
                     "usage: sortaval_latency_seen CLICKS DISPLAY WINDOW X Y DISPLAY WINDOW X Y\n");
        return 2;
    }
    const int clicks = std::atoi(argv[1]);
    Target targets[2];
    if (!Open(targets[0], argv[2], argv[3], argv[4], argv[5]) ||
        !Open(targets[1], argv[6], argv[7], argv[8], argv[9]))
        return 1;
    // Warm-up clicks, not timed.
    for (int i = 0; i < 3; ++i)
        for (Target& t : targets) {
            Click(t, true);
            Click(t, false);
        }
    int lost = 0;
    for (int i = 0; i < clicks; ++i) {
        for (const bool press : {true, false}) {
            for (int k = 0; k < 2; ++k) {
                Target& t = targets[(i + k) % 2];
                const double us = Click(t, press);
                if (us < 0)
                    ++lost;
                else
                    (press ? t.press : t.release).push_back(us);
            }
        }
    }
    const double press0 = Median(targets[0].press), press1 = Median(targets[1].press);
    const double release0 = Median(targets[0].release), release1 = Median(targets[1].release);
    std::printf(
        "seen press %.0f us / %.0f us = %.2f; seen release %.0f us / %.0f us = %.2f; "
        "%d clicks showed nothing\n",
        press0, press1, press1 > 0 ? press0 / press1 : 0.0, release0, release1,
        release1 > 0 ? release0 / release1 : 0.0, lost);
    for (Target& t : targets) {
        XDamageDestroy(t.display, t.damage);
        XCloseDisplay(t.display);
    }
    return lost == 0 ? 0 : 1;
}
