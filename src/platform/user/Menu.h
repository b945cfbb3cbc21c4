// Menus: items, pop-ups and the menu bar of a window (platform layer, the window system).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A menu item: a command (command != 0) or a pop-up holding further items.
struct MenuItem {
    std::string text;
    int command = 0;
    std::vector<MenuItem> items;
    bool enabled = true;
    bool popup = false;
    bool IsPopup() const { return popup; }
};

inline MenuItem Item(std::string text, int command) {
    return MenuItem{std::move(text), command, {}, true, false};
}
inline MenuItem Popup(std::string text, std::vector<MenuItem> items) {
    return MenuItem{std::move(text), 0, std::move(items), true, true};
}

// A menu bar: its pop-ups left to right; a pop-up titled "Help" stands at the right end.
class Menu {
public:
    Menu() = default;
    Menu(std::string name, std::vector<MenuItem> bar)
        : name_(std::move(name)), bar_(std::move(bar)) {}

    const std::string& Name() const { return name_; }
    std::vector<MenuItem>& Bar() { return bar_; }
    const std::vector<MenuItem>& Bar() const { return bar_; }
    // Enables or greys the item with the command, wherever it stands; false if absent.
    bool Enable(int command, bool enabled);
    // Enabled state of the item; false for a command the menu does not hold.
    bool IsEnabled(int command) const;
    const MenuItem* Find(int command) const;

private:
    std::string name_;
    std::vector<MenuItem> bar_;
};

}  // namespace plat
