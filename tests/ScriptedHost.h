// The one stand-in host of the tests. It hands the program the input events queued so far;
// when none is left it runs the next step, which may look at what is open (a screen, a box, a
// menu) and queue the input that answers it; with no step left it ends the program's wait for
// input, so a run, a modal box or a message box returns. Steps that a step adds run before the
// ones that were waiting after it. It keeps what it was shown the way a screen would: the
// first frame, then only the damaged rectangles of each later present copied over it.
#pragma once
#include <deque>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/gdi/Surface.h"

#include "platform/user/Input.h"

namespace sortaval::testing {

class ScriptedHost : public plat::Host {
public:
    bool WaitInput(plat::InputEvent& event) override {
        ++waits;
        while (events.empty()) {
            if (steps.empty()) return false;
            std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            std::deque<std::function<void()>> later;
            later.swap(steps);
            step();
            for (auto& s : later) steps.push_back(std::move(s));
        }
        event = events.front();
        events.pop_front();
        return true;
    }
    void Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) override {
        ++presents;
        lastFrame = &frame;
        if (shown.Width() == 0) shown = plat::Surface(frame.Width(), frame.Height());
        lastDamage.assign(damaged.begin(), damaged.end());
        for (const plat::Rect& r : damaged) {
            shown.Blit(frame, r, r.left, r.top);
            damage.push_back(r);
        }
    }

    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
    void Push(const plat::InputEvent& e) { events.push_back(e); }
    void PushClick(plat::Point p) {
        Push({plat::InputEvent::Type::MouseDown, p});
        Push({plat::InputEvent::Type::MouseUp, p});
    }
    void PushKey(plat::Key key, bool shift = false, bool alt = false) {
        plat::InputEvent e{plat::InputEvent::Type::KeyDown};
        e.key = key;
        e.shift = shift;
        e.alt = alt;
        Push(e);
    }
    // An event that does nothing but let the program process what a step posted.
    void PushWake() { Push({plat::InputEvent::Type::MouseMove, {639, 479}}); }

    std::deque<std::function<void()>> steps;
    std::deque<plat::InputEvent> events;
    int waits = 0;     // how often the program asked for input
    int presents = 0;  // frames shown
    // The frame shown last; the desktop owns it.
    const plat::Surface* lastFrame = nullptr;
    // What a screen fed by the presents shows.
    plat::Surface shown;
    // The rectangles damaged since a test last cleared them, and those of the last present.
    std::vector<plat::Rect> damage;
    std::vector<plat::Rect> lastDamage;
};

}  // namespace sortaval::testing
