// What the benchmarks that run the whole program share: a host that takes no input and shows
// nothing, the delivered history from the build, and a click on a push button of the front
// window, as a user's press and release, each handled before the next.
#pragma once
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "platform/user/Desktop.h"

namespace bench {

class QuietHost : public plat::Host {
public:
    bool WaitInput(plat::InputEvent&) override { return false; }
    void Present(const plat::Surface&, std::span<const plat::Rect>) override {}
};

// The build's history image, as the program reads it.
inline sortaval::DrawHistory DeliveredHistory() {
    std::string error;
    auto history =
        sortaval::HistoryStore::Load(std::string(SORTAVAL_BUILD_DIR) + "/history.dat", error);
    if (!history) throw std::runtime_error(error);
    return std::move(*history);
}

// The middle of the front window's push button with that id, on the screen.
inline plat::Point ButtonCentre(plat::Desktop& desktop, int id) {
    plat::Window* front = desktop.FrontWindow();
    for (const auto& c : front->Children()) {
        if (!c->IsPushButton() || c->Id() != id) continue;
        const plat::Rect r = c->WindowRect().Offset(front->ClientOrigin());
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    throw std::runtime_error("no such button");
}

// Presses and lets go of that button, the desktop handling each before the next.
inline void Press(plat::Desktop& desktop, int id) {
    const plat::Point p = ButtonCentre(desktop, id);
    desktop.HandleInput({plat::InputEvent::Type::MouseDown, p});
    desktop.ProcessPending();
    desktop.HandleInput({plat::InputEvent::Type::MouseUp, p});
    desktop.ProcessPending();
}

}  // namespace bench
