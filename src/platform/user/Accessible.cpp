// What a screen reader learns of the desktop (platform layer, the window system).
#include "platform/user/Accessible.h"

#include <cctype>
#include <charconv>
#include <string>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace plat {

// Turns the desktop's live windows, menus and self-painted parts into a flat tree of plain values,
// and carries a reader's press or focus back to them. TreeReader walks the z-order and gives each
// node a text key that starts with its window's serial. PressAccessible and FocusAccessible keep
// no pointer into that tree: Find parses the key and looks the object up in the desktop as it
// stands at that moment, so a key whose object has gone simply fails. The keys built in TreeReader
// and the parsing in Find and FindMenuItem therefore have to change together.
std::string ReadableMenuText(std::string_view text) {
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            // A lone marker is dropped, also at the end of the text; a doubled one stands for a
            // real ampersand, so "Save && E&xit" reads "Save & Exit".
            if (i + 1 >= text.size() || text[i + 1] != '&') continue;
            ++i;
        }
        // The cast matters: isspace is undefined for a negative char, which bytes above 127 can
        // be.
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank is only remembered here and written before the next visible character, so
            // leading and trailing blanks vanish and a tab reads as one space.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

namespace {

// base followed by the number (built by appending: g++ 12 warns wrongly of a literal + string).
std::string Numbered(std::string_view base, std::uint64_t number) {
    std::string key(base);
    key += std::to_string(number);
    return key;
}

bool Shown(const Window& w) {
    return w.HasStyle(kVisible) && !w.IsDestroyed();
}

// The menu bar's strip on the screen: above the client area, inside the frame.
Rect MenuBarOnScreen(const Window& w) {
    const Rect client = w.ClientRectInSurface();
    // In surface coordinates, leaving one pixel row between bar and client area: with client.top
    // at 40 and a bar 18 high, it runs from 21 to 39.
    const Rect bar{client.left, client.top - 1 - kMenuBarHeight, client.right, client.top - 1};
    return bar.Offset(w.WindowRect().left, w.WindowRect().top);
}

// Good for one Read, which moves the tree out. Nodes refer to each other by index, because
// pointers would dangle whenever the node vector grows.
class TreeReader {
public:
    explicit TreeReader(Desktop& desktop) : desktop_(desktop) {}

    AccessibleTree Read() {
        for (Window* w : desktop_.ZOrder()) {
            if (!Shown(*w) || w->IsMinimized()) continue;
            tree_.topLevel.push_back(AddWindow(*w));
        }
        return std::move(tree_);
    }

private:
    // Appends the node before any child of it exists, which keeps parents ahead of children.
    // Children are listed in the order of the calls, so that order is the reading order.
    int Add(int parent, AccessibleNode node) {
        node.parent = parent;
        const int index = static_cast<int>(tree_.nodes.size());
        tree_.nodes.push_back(std::move(node));
        if (parent >= 0) tree_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    int AddWindow(Window& w) {
        AccessibleNode node;
        node.key = Numbered("w", w.Serial());
        node.role = w.HasStyle(kModalFrame) ? AccessibleRole::Dialog : AccessibleRole::Frame;
        node.name = w.Text();
        node.rect = w.WindowRect();
        node.states = kAccShowing | kAccFocusable;
        // Handed down to the menu bar, controls and parts, so that everything inside a disabled
        // window reads as disabled too.
        const bool enabled = w.IsEnabled();
        if (enabled) node.states |= kAccEnabled;
        if (desktop_.ActiveWindow() == &w) node.states |= kAccActive;
        if (desktop_.Modal() == &w) node.states |= kAccModal;
        if (desktop_.Focus() == &w) node.states |= kAccFocused;
        // Copied because the node, with its key, is moved away on the next line while the
        // children's keys still build on it.
        const std::string key = node.key;
        const int index = Add(-1, std::move(node));
        if (desktop_.Focus() == &w) tree_.focus = index;
        if (const Menu* menu = w.GetMenu()) AddMenuBar(index, key, w, *menu, enabled);
        for (const auto& child : w.Children())
            if (Shown(*child)) AddControl(index, key, *child, enabled);
        // The buffer is shared by all windows of one reading; clearing it keeps one window's parts
        // from being listed under the next.
        parts_.clear();
        w.AccessibleParts(parts_);
        for (const AccessiblePart& part : parts_) AddPart(index, key, w, part, enabled);
        return index;
    }

    void AddMenuBar(int parent, const std::string& windowKey, const Window& w, const Menu& menu,
                    bool enabled) {
        AccessibleNode bar;
        bar.key = windowKey + ".bar";
        bar.role = AccessibleRole::MenuBar;
        bar.rect = MenuBarOnScreen(w);
        bar.states = kAccShowing | (enabled ? kAccEnabled : 0u);
        const int index = Add(parent, std::move(bar));
        const auto& items = menu.Bar();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Menu keys are made of positions: the third entry of the first pop-up in window 7 is
            // "w7.m0.2", which FindMenuItem walks back down.
            const std::string key = Numbered(windowKey + ".m", i);
            AddMenuItem(index, key, items[i], desktop_.MenuBarItemRect(&w, static_cast<int>(i)),
                        enabled, true);
        }
    }

    // A pop-up's items show while it is the open one; their rectangles are known then only.
    void AddMenuItem(int parent, const std::string& key, const MenuItem& item, Rect rect,
                     bool enabled, bool showing) {
        AccessibleNode node;
        node.key = key;
        node.role = item.IsPopup() ? AccessibleRole::Menu : AccessibleRole::MenuItem;
        node.name = ReadableMenuText(item.text);
        node.rect = showing ? rect : Rect{};
        const bool on = enabled && item.enabled;
        node.states = (on ? kAccEnabled : 0u) | (showing ? kAccShowing : 0u);
        node.pressable = !item.IsPopup();
        const int index = Add(parent, std::move(node));
        if (!item.IsPopup()) return;
        // Compared by address, which works because item refers into the window's own menu and is
        // not a copy.
        const bool open = desktop_.MenuOpen() && desktop_.OpenPopupItems() == &item.items;
        for (std::size_t i = 0; i < item.items.size(); ++i) {
            const Rect itemRect = open ? desktop_.OpenPopupItemRect(static_cast<int>(i)) : Rect{};
            // Passing on instead of enabled makes a greyed pop-up grey everything beneath it, as
            // itemEnabled does when a key is looked up.
            AddMenuItem(index, Numbered(key + ".", i), item.items[i], itemRect, on, open);
        }
    }

    void AddControl(int parent, const std::string& windowKey, const Window& c, bool enabled) {
        AccessibleNode node;
        node.key = Numbered(windowKey + ".c", c.Serial());
        node.name = c.Text();
        // A control's rectangle is relative to its parent's client area; this origin shifts it to
        // the screen. PressAccessible repeats the same shift before it clicks.
        const Point origin = c.Parent()->ClientOrigin();
        node.rect = c.WindowRect().Offset(origin.x, origin.y);
        const bool on = enabled && c.IsEnabled();
        node.states = kAccShowing | (on ? kAccEnabled : 0u);
        if (c.IsPushButton()) {
            node.role = AccessibleRole::PushButton;
            node.states |= kAccFocusable;
            if (c.HasStyle(kDefaultButton)) node.states |= kAccDefault;
            node.pressable = true;
        } else {
            node.role = AccessibleRole::Label;
        }
        const bool focused = desktop_.Focus() == &c;
        if (focused) node.states |= kAccFocused;
        const int index = Add(parent, std::move(node));
        if (focused) tree_.focus = index;
    }

    void AddPart(int parent, const std::string& windowKey, const Window& w,
                 const AccessiblePart& part, bool enabled) {
        AccessibleNode node;
        // A negative id wraps to a large number here; Find applies the same cast, so the two still
        // match.
        node.key = Numbered(windowKey + ".p", static_cast<std::uint64_t>(part.id));
        node.role = part.role;
        node.name = part.name;
        node.description = part.description;
        const Point origin = w.ClientOrigin();
        node.rect = part.rect.Offset(origin.x, origin.y);
        node.states = kAccShowing | (enabled ? kAccEnabled : 0u);
        if (part.role == AccessibleRole::ToggleButton) {
            node.states |= kAccCheckable;
            if (part.checked) node.states |= kAccChecked;
        }
        node.pressable = part.pressable;
        Add(parent, std::move(node));
    }

    Desktop& desktop_;
    AccessibleTree tree_;
    std::vector<AccessiblePart> parts_;
};

// What a key names, found in the desktop as it is now.
struct Target {
    Window* window = nullptr;   // the top-level window
    Window* control = nullptr;  // one of its controls
    const AccessiblePart* part = nullptr;
    const MenuItem* item = nullptr;
    bool itemEnabled = true;  // the item and every pop-up above it
};

// Reads the decimal number at the front of text and drops it.
bool TakeNumber(std::string_view& text, std::uint64_t& value) {
    // For an unsigned value from_chars takes no sign and no leading blank, and reports overflow as
    // an error. On failure text stays as it was; on success "12.c3" leaves ".c3".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Walks one level per number: "0.2" takes the first bar entry, steps into its pop-up and ends at
// the third item there.
bool FindMenuItem(const Menu& menu, std::string_view path, Target& target) {
    const std::vector<MenuItem>* items = &menu.Bar();
    std::uint64_t index = 0;
    while (TakeNumber(path, index)) {
        // The menu may have changed since the key was read, so each position is checked against
        // the present list.
        if (index >= items->size()) return false;
        const MenuItem& item = (*items)[index];
        target.itemEnabled = target.itemEnabled && item.enabled;
        if (path.empty()) {
            target.item = &item;
            return true;
        }
        if (!TakePrefix(path, ".") || !item.IsPopup()) return false;
        items = &item.items;
    }
    // Reached when no number follows, as with an empty path or one ending in a dot.
    return false;
}

// The caller owns parts because target.part points into it; it has to live as long as target is
// used.
bool Find(Desktop& desktop, std::string_view key, std::vector<AccessiblePart>& parts,
          Target& target) {
    std::uint64_t serial = 0;
    if (!TakePrefix(key, "w") || !TakeNumber(key, serial)) return false;
    // The same test as in TreeReader::Read: a window minimised since then is not found, and
    // neither is anything in it.
    for (Window* w : desktop.ZOrder())
        if (w->Serial() == serial && Shown(*w) && !w->IsMinimized()) target.window = w;
    if (!target.window) return false;
    if (key.empty()) return true;
    if (TakePrefix(key, ".c")) {
        if (!TakeNumber(key, serial) || !key.empty()) return false;
        for (const auto& c : target.window->Children())
            if (c->Serial() == serial && Shown(*c)) target.control = c.get();
        return target.control != nullptr;
    }
    if (TakePrefix(key, ".p")) {
        std::uint64_t id = 0;
        if (!TakeNumber(key, id) || !key.empty()) return false;
        target.window->AccessibleParts(parts);
        for (const AccessiblePart& part : parts)
            if (static_cast<std::uint64_t>(part.id) == id) target.part = &part;
        return target.part != nullptr;
    }
    if (TakePrefix(key, ".m")) {
        const Menu* menu = target.window->GetMenu();
        return menu && FindMenuItem(*menu, key, target);
    }
    return false;
}

// Whether the window takes input now: not greyed, and no box above it holds the input.
bool TakesInput(const Desktop& desktop, const Window& top) {
    return top.IsEnabled() && (!desktop.Modal() || desktop.Modal() == &top);
}

// The front window at a screen point.
const Window* FrontAt(const Desktop& desktop, Point p) {
    const auto& z = desktop.ZOrder();
    // The z-order runs back to front, so the search goes backwards and the first hit is the one on
    // top.
    for (auto it = z.rbegin(); it != z.rend(); ++it)
        if (Shown(**it) && !(*it)->IsMinimized() && (*it)->WindowRect().Contains(p)) return *it;
    return nullptr;
}

// A click at the middle of rect (screen pixels), as the mouse gives it, when it lands on top.
bool ClickMiddle(Desktop& desktop, const Window& top, Rect rect) {
    const Point middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (rect.Empty() || FrontAt(desktop, middle) != &top) return false;
    InputEvent e;
    e.pos = middle;
    e.type = InputEvent::Type::MouseDown;
    desktop.HandleInput(e);
    e.type = InputEvent::Type::MouseUp;
    desktop.HandleInput(e);
    return true;
}

}  // namespace

AccessibleTree ReadAccessibleTree(Desktop& desktop) {
    return TreeReader(desktop).Read();
}

bool PressAccessible(Desktop& desktop, std::string_view key) {
    std::vector<AccessiblePart> parts;
    Target t;
    if (!Find(desktop, key, parts, t) || !TakesInput(desktop, *t.window)) return false;
    if (t.item) {
        if (t.item->IsPopup() || !t.itemEnabled) return false;
        // The command is posted directly, so an item of a closed menu, which has no rectangle, can
        // be chosen as well.
        desktop.PostCommand(t.window, t.item->command);
        return true;
    }
    if (t.control) {
        if (!t.control->IsPushButton() || !t.control->IsEnabled()) return false;
        const Point origin = t.control->Parent()->ClientOrigin();
        return ClickMiddle(desktop, *t.window, t.control->WindowRect().Offset(origin.x, origin.y));
    }
    // Parts without a press, and keys that name the window itself, fall through to false.
    if (t.part && t.part->pressable) {
        const Point origin = t.window->ClientOrigin();
        return ClickMiddle(desktop, *t.window, t.part->rect.Offset(origin.x, origin.y));
    }
    return false;
}

bool FocusAccessible(Desktop& desktop, std::string_view key) {
    std::vector<AccessiblePart> parts;
    Target t;
    // Menu items and parts are refused because only a window or a control can be handed to
    // SetFocus.
    if (!Find(desktop, key, parts, t) || t.item || t.part || !TakesInput(desktop, *t.window))
        return false;
    if (t.control && (!t.control->HasStyle(kTabStop) || !t.control->IsEnabled())) return false;
    // Activation comes first, so that the focus asked for is set last, whatever activating the
    // window does to it.
    desktop.Activate(t.window);
    desktop.SetFocus(t.control ? t.control : t.window);
    return true;
}

}  // namespace plat
