// Menus: items, pop-ups and the menu bar of a window (platform layer, the window system).
#include "platform/user/Menu.h"

namespace plat {

namespace {

// Depth first through the pop-ups; works for const and mutable item lists alike.
template <class Items>
auto FindIn(Items& items, int command) -> decltype(&items[0]) {
    for (auto& item : items) {
        if (item.IsPopup()) {
            if (auto* found = FindIn(item.items, command)) return found;
        } else if (item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

bool Menu::Enable(int command, bool enabled) {
    MenuItem* item = FindIn(bar_, command);
    if (!item) return false;
    item->enabled = enabled;
    return true;
}

bool Menu::IsEnabled(int command) const {
    const MenuItem* item = Find(command);
    return item && item->enabled;
}

const MenuItem* Menu::Find(int command) const {
    return FindIn(bar_, command);
}

}  // namespace plat
