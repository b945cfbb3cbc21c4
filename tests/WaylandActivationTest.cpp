// The xdg-activation raise against a small compositor of the test's own: the token a second
// start hands on activates the window where the protocol is offered, and nothing is asked where
// it is not.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-server.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/WaylandActivation.h"
#include "xdg-activation-v1-server-protocol.h"

namespace sortaval {
namespace {

// A compositor of the least that a window and xdg-activation need, on a thread of its own,
// its one client at the other end of a socket pair: it makes surfaces and records each
// activation asked for.
class FakeCompositor {
public:
    explicit FakeCompositor(bool offersActivation) {
        display_ = wl_display_create();
        wl_global_create(display_, &wl_compositor_interface, 4, this, BindCompositor);
        if (offersActivation)
            wl_global_create(display_, &xdg_activation_v1_interface, 1, this, BindActivation);
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        wl_client_create(display_, fds[0]);
        clientFd_ = fds[1];
        thread_ = std::thread([this] {
            wl_event_loop* loop = wl_display_get_event_loop(display_);
            while (!stop_) {
                wl_event_loop_dispatch(loop, 20);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~FakeCompositor() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    int ClientFd() const { return clientFd_; }
    // The tokens activated with, each with the object id of the surface.
    std::vector<std::pair<std::string, std::uint32_t>> Activations() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return activations_;
    }

private:
    static void BindCompositor(wl_client* client, void* data, std::uint32_t version,
                               std::uint32_t id) {
        static const struct wl_compositor_interface kCompositor = {
            .create_surface = CreateSurface,
            .create_region = nullptr,
        };
        wl_resource* r =
            wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
        wl_resource_set_implementation(r, &kCompositor, data, nullptr);
    }
    static void CreateSurface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
        wl_resource* r = wl_resource_create(client, &wl_surface_interface,
                                            wl_resource_get_version(compositor), id);
        // A surface is only made and let go of.
        static const struct wl_surface_interface kSurface = [] {
            struct wl_surface_interface requests {};
            requests.destroy = [](wl_client*, wl_resource* surface) {
                wl_resource_destroy(surface);
            };
            return requests;
        }();
        wl_resource_set_implementation(r, &kSurface, nullptr, nullptr);
    }
    static void BindActivation(wl_client* client, void* data, std::uint32_t version,
                               std::uint32_t id) {
        static const struct xdg_activation_v1_interface kActivation = {
            .destroy = [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
            .get_activation_token = nullptr,
            .activate = Activate,
        };
        wl_resource* r =
            wl_resource_create(client, &xdg_activation_v1_interface, static_cast<int>(version), id);
        wl_resource_set_implementation(r, &kActivation, data, nullptr);
    }
    static void Activate(wl_client*, wl_resource* manager, const char* token,
                         wl_resource* surface) {
        auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(manager));
        const std::lock_guard<std::mutex> lock(self->mutex_);
        self->activations_.emplace_back(token, surface ? wl_resource_get_id(surface) : 0);
    }

    wl_display* display_ = nullptr;
    int clientFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::uint32_t>> activations_;
};

// The client's end: a connection and a surface, made on the connection's default queue as
// SDL makes them.
struct Client {
    explicit Client(int fd) : display(wl_display_connect_to_fd(fd)) {
        wl_registry* registry = wl_display_get_registry(display);
        static const wl_registry_listener kListener = {
            .global =
                [](void* data, wl_registry* r, std::uint32_t name, const char* interface,
                   std::uint32_t) {
                    if (std::string(interface) == wl_compositor_interface.name)
                        *static_cast<wl_compositor**>(data) = static_cast<wl_compositor*>(
                            wl_registry_bind(r, name, &wl_compositor_interface, 4));
                },
            .global_remove = [](void*, wl_registry*, std::uint32_t) {},
        };
        wl_registry_add_listener(registry, &kListener, &compositor);
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
        surface = wl_compositor_create_surface(compositor);
    }
    ~Client() {
        wl_surface_destroy(surface);
        wl_compositor_destroy(compositor);
        wl_display_disconnect(display);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    wl_display* display;
    wl_compositor* compositor = nullptr;
    wl_surface* surface = nullptr;
};

TEST(WaylandActivationTest, TheWindowIsActivatedWithTheTokenWhereTheCompositorOffersIt) {
    FakeCompositor compositor(true);
    Client client(compositor.ClientFd());
    ASSERT_NE(client.surface, nullptr);
    {
        WaylandActivation activation;
        EXPECT_FALSE(activation.Activate(client.display, client.surface, ""));
        EXPECT_TRUE(activation.Activate(client.display, client.surface, "first-token"));
        EXPECT_TRUE(activation.Activate(client.display, client.surface, "second-token"));
        activation.Close();
    }
    // The requests have reached the compositor once a roundtrip of the client's own is over.
    wl_display_roundtrip(client.display);
    const std::uint32_t surface = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(client.surface));
    using Activated = std::vector<std::pair<std::string, std::uint32_t>>;
    EXPECT_EQ(compositor.Activations(),
              (Activated{{"first-token", surface}, {"second-token", surface}}));
}

TEST(WaylandActivationTest, WithoutXdgActivationNothingIsAsked) {
    FakeCompositor compositor(false);
    Client client(compositor.ClientFd());
    ASSERT_NE(client.surface, nullptr);
    WaylandActivation activation;
    EXPECT_FALSE(activation.Activate(client.display, client.surface, "a-token"));
    EXPECT_FALSE(activation.Activate(client.display, client.surface, "a-token"));
    // The connection still serves its own queue.
    EXPECT_GE(wl_display_roundtrip(client.display), 0);
    EXPECT_TRUE(compositor.Activations().empty());
}

}  // namespace
}  // namespace sortaval
