// The program's side of screen readers over AT-SPI (host layer, the programs: on the app and every
// layer below).
#include "host/Accessibility.h"

#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/AccessibilityStatus.h"

#ifndef SORTAVAL_BRIDGE_FROM_BIN
#define SORTAVAL_BRIDGE_FROM_BIN "../lib/sortaval/accessibility"
#endif

namespace sortaval::a11y {

namespace {

constexpr const char* kBridgeFile = "sortaval-atk.so";
// Long enough for a bus on a loaded machine; nothing waits for it but the bridge.
constexpr std::chrono::milliseconds kStatusTimeout{2000};

// Opens the first library found and starts its bridge; nullptr, with a line on standard error
// for a library that is there but does not start, when none does.
Bridge* OpenBridge(const std::vector<std::filesystem::path>& libraries, Program* program) {
    for (const auto& path : libraries) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::cerr << "sortaval: cannot open the accessibility bridge: " << ::dlerror() << "\n";
            return nullptr;
        }
        // Never closed: the toolkit's types stay registered for the life of the process.
        auto start = reinterpret_cast<StartBridge>(::dlsym(handle, kStartBridgeName));
        Bridge* bridge = start ? start(program, "sortaval") : nullptr;
        if (!bridge) std::cerr << "sortaval: the accessibility bridge did not start\n";
        return bridge;
    }
    return nullptr;
}

}  // namespace

// What the question's thread and the program share; the thread may outlive the program's
// object, never this.
struct Accessibility::Shared {
    enum class Phase { Asking, Opening, Done };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Asking;
    bool abandoned = false;  // the program's object is going or gone
    Bridge* bridge = nullptr;
    Accessibility* owner = nullptr;  // for posted requests; null once it is gone
};

Accessibility::Accessibility(plat::Desktop& desktop, std::function<void(Task)> post)
    : desktop_(desktop), post_(std::move(post)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

Accessibility::~Accessibility() {
    Bridge* bridge = nullptr;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->abandoned = true;
        shared_->owner = nullptr;
        // A bridge being started is waited for, to be ended; a question is not.
        shared_->changed.wait(lock, [this] { return shared_->phase != Shared::Phase::Opening; });
        bridge = shared_->bridge;
        shared_->bridge = nullptr;
    }
    delete bridge;
}

void Accessibility::Start(std::vector<std::filesystem::path> libraries) {
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::strcmp(off, "1") == 0) return;
    const std::optional<std::string> bus = SessionBusAddress();
    if (!bus) return;
    auto ask = [shared = shared_, bus = *bus, libraries = std::move(libraries), post = post_,
                program = static_cast<Program*>(this)] {
        pthread_setname_np(pthread_self(), "sortaval-a11y");
        const bool on = AccessibilityOn(bus, kStatusTimeout);
        {
            std::lock_guard lock(shared->mutex);
            shared->phase = on && !shared->abandoned ? Shared::Phase::Opening : Shared::Phase::Done;
            if (shared->phase == Shared::Phase::Done) return;
        }
        // The program's object waits for this phase to end before it goes.
        Bridge* bridge = OpenBridge(libraries, program);
        std::lock_guard lock(shared->mutex);
        shared->bridge = bridge;
        shared->phase = Shared::Phase::Done;
        shared->changed.notify_all();
        // The main thread then publishes the first tree.
        if (bridge && !shared->abandoned) post([] {});
    };
    try {
        std::thread(std::move(ask)).detach();
    } catch (const std::system_error&) {
        // No thread to ask with: the program runs without the bridge.
    }
}

Bridge* Accessibility::TakeBridge() {
    if (!bridge_) {
        std::lock_guard lock(shared_->mutex);
        bridge_ = shared_->bridge;
    }
    return bridge_;
}

void Accessibility::Update(plat::Point onScreen, plat::Point inWindow, int scale) {
    Bridge* bridge = TakeBridge();
    if (!bridge) return;
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->tree = plat::ReadAccessibleTree(desktop_);
    snapshot->onScreen = onScreen;
    snapshot->inWindow = inWindow;
    snapshot->scale = scale;
    if (last_ && *last_ == *snapshot) return;
    last_ = snapshot;
    bridge->Publish(std::move(snapshot));
}

void Accessibility::Ask(Request request, std::string key) {
    post_([shared = shared_, request, key = std::move(key)] {
        Accessibility* self = nullptr;
        {
            std::lock_guard lock(shared->mutex);
            self = shared->owner;
        }
        if (!self) return;
        if (request == Request::Press) {
            plat::PressAccessible(self->desktop_, key);
        } else {
            plat::FocusAccessible(self->desktop_, key);
        }
    });
}

std::vector<std::filesystem::path> BridgeLibraries(const std::filesystem::path& exeDir) {
    return {exeDir / kBridgeFile, exeDir / SORTAVAL_BRIDGE_FROM_BIN / kBridgeFile};
}

}  // namespace sortaval::a11y
