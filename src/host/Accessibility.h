// The program's side of screen readers. At start it asks, off the main thread and with a
// short deadline, whether assistive technologies are on; only then does it open the bridge
// library (host/AccessibilityBridge.h), which loads the toolkit and its bus adaptor. Before
// each wait for input the main thread publishes the window tree to the bridge when it changed;
// a reader's press or focus comes back as a post and goes the way the user's input goes.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/AccessibilityBridge.h"
#include "platform/user/Desktop.h"

namespace sortaval::a11y {

class Accessibility : public Program {
public:
    using Task = std::function<void()>;
    // post runs a task on the main thread later and wakes its wait; any thread may call it.
    Accessibility(plat::Desktop& desktop, std::function<void(Task)> post);
    // Ends the bridge. A question to the bus still under way is left to end by itself.
    ~Accessibility() override;
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // Starts the question, unless NO_AT_BRIDGE=1 or there is no session bus. libraries lists
    // where the bridge library may lie, first found first.
    void Start(std::vector<std::filesystem::path> libraries);
    // Main thread, before the program waits: the tree to the bridge when it changed, with
    // where the desktop shows.
    void Update(plat::Point onScreen, plat::Point inWindow, int scale);
    // Whether a bridge runs.
    bool Bridged() const { return bridge_ != nullptr; }

    void Ask(Request request, std::string key) override;

private:
    struct Shared;
    Bridge* TakeBridge();

    plat::Desktop& desktop_;
    std::function<void(Task)> post_;
    std::shared_ptr<Shared> shared_;
    Bridge* bridge_ = nullptr;
    std::shared_ptr<const Snapshot> last_;
};

// Where the bridge library lies for a program at exe: beside it (the build tree), then in the
// library folder of the tree it is installed in.
std::vector<std::filesystem::path> BridgeLibraries(const std::filesystem::path& exeDir);

}  // namespace sortaval::a11y
