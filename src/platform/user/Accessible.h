// What a screen reader learns of the desktop: every top-level window with its menu bar, its
// controls and the parts it paints itself, as plain values read on the main thread. A reader's
// acts (press, focus) come back by key and go the way the mouse and the menus go.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Geometry.h"
#include "platform/user/Bits.h"

namespace plat {

class Desktop;

enum class AccessibleRole {
    Frame,
    Dialog,
    PushButton,
    ToggleButton,
    MenuBar,
    Menu,
    MenuItem,
    Label,
    Chart
};

// State bits of a node.
enum AccessibleState : std::uint32_t {
    kAccEnabled = 1u << 0,
    kAccFocusable = 1u << 1,
    kAccFocused = 1u << 2,
    kAccDefault = 1u << 3,
    kAccCheckable = 1u << 4,
    kAccChecked = 1u << 5,
    kAccActive = 1u << 6,   // the active top-level window
    kAccModal = 1u << 7,    // a box that holds the input
    kAccShowing = 1u << 8,  // on the screen now (a closed menu's items are not)
};
// Every state above: a new one joins this list, and one that shares a bit does not compile.
inline constexpr std::uint32_t kAccStates[] = {kAccEnabled, kAccFocusable, kAccFocused,
                                               kAccDefault, kAccCheckable, kAccChecked,
                                               kAccActive,  kAccModal,     kAccShowing};
static_assert(AreDistinctBits(kAccStates), "two accessible states share a bit");

// A part of its client area that a window paints itself and that a reader should know of: a
// chart, a number that a click toggles.
struct AccessiblePart {
    int id = 0;  // the window's own number for it, one per part
    AccessibleRole role = AccessibleRole::Chart;
    std::string name;
    std::string description;  // what it shows, in words
    Rect rect;                // client pixels
    bool checked = false;     // for toggle buttons
    // A press clicks the middle of the part, as the mouse would.
    bool pressable = false;
};

struct AccessibleNode {
    // The same for the same object as long as it lives; never given to another one.
    std::string key;
    int parent = -1;  // index in the tree; -1 for a top-level window
    AccessibleRole role = AccessibleRole::Frame;
    std::string name;
    std::string description;
    Rect rect;  // screen pixels of the desktop; empty where it is not shown
    std::uint32_t states = 0;
    std::vector<int> children;  // indices, in reading order
    bool pressable = false;     // has the action "click" (a toggle button: "toggle")
    friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};

struct AccessibleTree {
    std::vector<AccessibleNode> nodes;  // parents before their children
    std::vector<int> topLevel;          // indices of the windows, back to front
    int focus = -1;                     // the node holding the keyboard focus
    friend bool operator==(const AccessibleTree&, const AccessibleTree&) = default;
};

// Main thread: the desktop's windows as they are now. Destroyed and minimised windows are left
// out.
AccessibleTree ReadAccessibleTree(Desktop& desktop);

// Main thread: presses the node with the key as the user would (a click at a control's or a
// part's middle, the choice of a menu item); false when it is gone, greyed, under a box, or
// has no press.
bool PressAccessible(Desktop& desktop, std::string_view key);
// Main thread: gives the keyboard focus to the control or the window with the key; false when
// it cannot take it now.
bool FocusAccessible(Desktop& desktop, std::string_view key);

// A menu item's text as it is read: without the mnemonic marker and with runs of blanks as one.
std::string ReadableMenuText(std::string_view text);

}  // namespace plat
