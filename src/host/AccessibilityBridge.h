// Between the program and its accessibility bridge, a library of the host that the program
// opens only when assistive technologies are on (host/Accessibility.h). The bridge answers
// the accessibility bus from a thread of its own, from the latest snapshot of the window tree
// the main thread published; what a reader asks the program to do goes back as a request that
// the main thread carries out. Nothing here is of the toolkit the bridge speaks to.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/Geometry.h"
#include "platform/user/Accessible.h"

namespace sortaval::a11y {

// The tree as it is after a change, and where the desktop shows on the display.
struct Snapshot {
    plat::AccessibleTree tree;
    // Where the desktop's pixel (0, 0) is: on the display, and in the window; and how many
    // display pixels one desktop pixel takes.
    plat::Point onScreen{};
    plat::Point inWindow{};
    int scale = 1;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

enum class Request { Press, Focus };

// What the program offers the bridge. Any thread.
class Program {
public:
    virtual ~Program() = default;
    // The node with the key is to be pressed or focused: done later, on the main thread, as
    // the user's own input, when it is still there.
    virtual void Ask(Request request, std::string key) = 0;
};

class Bridge {
public:
    virtual ~Bridge() = default;
    // Main thread: the tree after a change. The bridge tells the readers what changed.
    virtual void Publish(std::shared_ptr<const Snapshot> snapshot) = 0;
};

// The library's one entry point, extern "C": starts the bridge on a thread of its own and
// registers the program with the accessibility bus as appName; nullptr when it cannot. The
// bridge calls program from its own thread until it is deleted, which ends that thread.
using StartBridge = Bridge* (*)(Program* program, const char* appName);
inline constexpr const char* kStartBridgeName = "sortaval_start_accessibility_bridge";

}  // namespace sortaval::a11y
