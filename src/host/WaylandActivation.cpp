// Brings a window on Wayland to the front with an xdg-activation token (host layer, the programs:
// on the app and every layer below).
#include "host/WaylandActivation.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

namespace sortaval {

namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t /*version*/) {
    auto* manager = static_cast<xdg_activation_v1**>(data);
    if (*manager || std::strcmp(interface, xdg_activation_v1_interface.name) != 0) return;
    *manager = static_cast<xdg_activation_v1*>(
        wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void GlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

}  // namespace

bool WaylandActivation::Activate(wl_display* display, wl_surface* surface,
                                 const std::string& token) {
    if (!display || !surface || token.empty()) return false;
    if (display != display_ && !Find(display)) return false;
    if (!manager_) return false;
    xdg_activation_v1_activate(manager_, token.c_str(), surface);
    wl_display_flush(display);
    return true;
}

// The registry's globals, read on a queue of this object's: the registry's events and the
// roundtrip's go to it alone.
bool WaylandActivation::Find(wl_display* display) {
    Close();
    display_ = display;
    queue_ = wl_display_create_queue(display);
    if (!queue_) return false;
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!wrapped) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    if (!registry) return false;
    wl_registry_add_listener(registry, &kRegistryListener, &manager_);
    const bool answered = wl_display_roundtrip_queue(display, queue_) >= 0;
    wl_registry_destroy(registry);
    return answered;
}

void WaylandActivation::Close() {
    if (manager_) xdg_activation_v1_destroy(manager_);
    manager_ = nullptr;
    if (queue_) wl_event_queue_destroy(queue_);
    queue_ = nullptr;
    display_ = nullptr;
}

}  // namespace sortaval
