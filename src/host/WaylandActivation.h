// Brings a window on Wayland to the front with an xdg-activation token (host layer, the programs:
// on the app and every layer below).
#pragma once
#include <string>

struct wl_display;
struct wl_event_queue;
struct wl_surface;
struct xdg_activation_v1;

namespace sortaval {

// Brings a window on Wayland to the front with an xdg-activation token: the one the desktop
// gave a later start of the program, which that start hands on. Without a token no compositor
// lets a client take the focus. The compositor's xdg_activation_v1 is looked for once, on a
// queue of its own, so that SDL's own events on the same connection are left to SDL.
class WaylandActivation {
public:
    WaylandActivation() = default;
    ~WaylandActivation() { Close(); }
    WaylandActivation(const WaylandActivation&) = delete;
    WaylandActivation& operator=(const WaylandActivation&) = delete;

    // Asks the compositor of the connection display to activate the window's surface with
    // the token; false where it offers no xdg-activation.
    bool Activate(wl_display* display, wl_surface* surface, const std::string& token);
    // Lets go of the compositor's object; before the connection closes.
    void Close();

private:
    bool Find(wl_display* display);

    wl_display* display_ = nullptr;  // the connection looked at
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* manager_ = nullptr;
};

}  // namespace sortaval
