#pragma once
// The one stand-in host of the tests. It hands the program the input events queued so far;
// when none is left it runs the next step, which may look at what is open (a screen, a box, a
// menu) and queue the input that answers it; with no step left it ends the program's wait for
// input, so a run, a modal box or a message box returns. Steps that a step adds run before the
// ones that were waiting after it.
#include <deque>
#include <functional>
#include <utility>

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
    void Present(const plat::Surface& frame) override {
        ++presents;
        lastFrame = &frame;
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
};

}  // namespace sortaval::testing
