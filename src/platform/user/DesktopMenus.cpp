// Menu bars, drop-down and nested pop-ups, the system menu, by mouse and by keyboard.
#include <algorithm>
#include <cassert>

#include "platform/user/Desktop.h"
#include "platform/user/DesktopLook.h"

namespace plat {

using namespace desktop;

// Null also while a bar title is merely highlighted with no pop-up below it.
const std::vector<MenuItem>* Desktop::OpenPopupItems() const {
    return menuStack_.empty() ? nullptr : menuStack_.back().items;
}

Rect Desktop::OpenPopupItemRect(int index) const {
    if (menuStack_.empty()) return {};
    const OpenMenu& m = menuStack_.back();
    return {m.rect.left + 1, m.rect.top + 1 + index * kMenuItemHeight, m.rect.right - 1,
            m.rect.top + 1 + (index + 1) * kMenuItemHeight};
}



// Closes whatever was open first, so an index out of range leaves no menu at all. A title without
// a pop-up is only highlighted. Opened by keyboard, the pop-up starts with its first item
// selected; by mouse, with none.
void Desktop::OpenBarItem(Window* w, int index, bool viaKeyboard) {
    CloseMenus();
    const auto& bar = w->menu_->Bar();
    if (index < 0 || index >= static_cast<int>(bar.size())) return;
    menuBarWindow_ = w;
    menuBarSelected_ = index;
    Rect item = MenuBarItemRect(w, index);
    if (bar[index].IsPopup()) {
        menuStack_.push_back({w, &bar[index].items, PopupRectAt(bar[index].items, item.left, item.bottom + 1),
                              viaKeyboard ? 0 : -1});
    }
    dirty_ = true;
}

void Desktop::OpenSubmenu(int itemIndex) {
    if (menuStack_.empty()) return;
    OpenMenu& top = menuStack_.back();
    const MenuItem& item = (*top.items)[itemIndex];
    if (!item.IsPopup()) return;
    top.selected = itemIndex;
    Rect r = OpenPopupItemRect(itemIndex);
    // Overlaps the parent by three columns and starts one row above the item, so that the
    // submenu's first item, one row below its own frame, lines up with it unless PopupRectAt moves
    // the pop-up.
    Rect popup = PopupRectAt(item.items, top.rect.right - 3, r.top - 1);
    // The push may move the stack's storage, so the reference top must not be used after this
    // line.
    menuStack_.push_back({top.window, &item.items, popup, 0});
    dirty_ = true;
}

void Desktop::CloseMenus() {
    // Tested before the fields are cleared; closing when nothing is open asks for no redraw.
    if (menuBarWindow_ || !menuStack_.empty()) dirty_ = true;
    menuStack_.clear();
    menuBarWindow_ = nullptr;
    menuBarSelected_ = -1;
    sysMenuOpen_ = false;
    sysMenuWindow_ = nullptr;
}

void Desktop::ChooseItem(const MenuItem& item) {
    // Window and command are taken before CloseMenus, which resets both window fields. The item
    // itself belongs to the menu and not to the stack, so it can still be read afterwards.
    Window* w = sysMenuOpen_ ? sysMenuWindow_ : menuBarWindow_;
    const int command = item.command;
    CloseMenus();
    if (!w || !item.enabled) return;
    if (command == kSysClose) {
        SystemClose(w);
    } else if (command == kSysMinimize) {
        if (!host_ || !host_->Minimize()) {
            w->minimized_ = true;
            dirty_ = true;
        }
    } else {
        PostCommand(w, command);
    }
}

bool Desktop::MenuMouseDown(Point p) {
    // Searches from the deepest pop-up outwards, because a submenu lies over its parent. A press
    // in an outer one cuts the stack down to that level, closing everything opened from it.
    for (int level = static_cast<int>(menuStack_.size()) - 1; level >= 0; --level) {
        OpenMenu& m = menuStack_[level];
        if (!m.rect.Contains(p)) continue;
        menuStack_.resize(level + 1);
        // With rect.top at 20, a press at y 58 gives (58 - 21) / 18 = 2. The bottom frame row of a
        // three-item pop-up, y 75, gives 3 and is turned away by the size check.
        int index = (p.y - m.rect.top - 1) / kMenuItemHeight;
        if (index >= 0 && index < static_cast<int>(m.items->size())) menuStack_.back().selected = index;
        dirty_ = true;
        return true;
    }
    if (menuBarWindow_ && !sysMenuOpen_) {
        auto rects = BarItemRects(menuBarWindow_);
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            if (rects[i].Contains(p)) {
                // Pressing the title whose pop-up is open closes it; pressing another switches to
                // that one.
                if (i == menuBarSelected_ && !menuStack_.empty()) {
                    CloseMenus();
                } else {
                    OpenBarItem(menuBarWindow_, i, false);
                }
                return true;
            }
        }
    }
    // A press outside the menus closes them and still counts as taken.
    CloseMenus();
    return true;
}

void Desktop::MenuMouseUp(Point p) {
    if (menuStack_.empty()) return;
    // Only the deepest pop-up answers a release. Submenus open and commands run here, not on the
    // press; releasing on a disabled item leaves the menu open.
    OpenMenu& m = menuStack_.back();
    if (!m.rect.Contains(p)) return;
    int index = (p.y - m.rect.top - 1) / kMenuItemHeight;
    if (index < 0 || index >= static_cast<int>(m.items->size())) return;
    const MenuItem& item = (*m.items)[index];
    if (item.IsPopup()) {
        OpenSubmenu(index);
    } else if (item.enabled) {
        ChooseItem(item);
    }
}

bool Desktop::MenuKey(const InputEvent& e) {
    if (!menuBarWindow_ && !sysMenuOpen_) return false;
    // Zero for the system menu, which has no bar to move along.
    const int barCount = menuBarWindow_ ? static_cast<int>(menuBarWindow_->menu_->Bar().size()) : 0;
    switch (e.key) {
        case Key::Escape:
            // Escape goes back one step: from a submenu to its parent, from a drop-down to the
            // highlighted bar title, and from there out of the menus. The system menu closes at
            // once.
            if (menuStack_.size() > 1) {
                menuStack_.pop_back();
            } else if (menuStack_.size() == 1 && !sysMenuOpen_) {
                menuStack_.clear();
            } else {
                CloseMenus();
            }
            dirty_ = true;
            return true;
        case Key::Alt:
        case Key::F10:
            CloseMenus();
            return true;
        case Key::Left:
        case Key::Right: {
            if (menuStack_.size() > 1 && e.key == Key::Left) {
                menuStack_.pop_back();
                dirty_ = true;
                return true;
            }
            if (!menuStack_.empty() && e.key == Key::Right) {
                OpenMenu& top = menuStack_.back();
                if (top.selected >= 0 && (*top.items)[top.selected].IsPopup()) {
                    OpenSubmenu(top.selected);
                    return true;
                }
            }
            // Also keeps the remainder below from dividing by zero.
            if (barCount == 0) return true;
            // With 4 titles, Left from title 0 gives (0 + 3) % 4 = 3.
            int next = (menuBarSelected_ + (e.key == Key::Left ? barCount - 1 : 1)) % barCount;
            bool wasOpen = !menuStack_.empty();
            Window* w = menuBarWindow_;
            OpenBarItem(w, next, true);
            // OpenBarItem drops the pop-up down by itself; when only a title was highlighted
            // before, it is taken away again so that just the highlight moves.
            if (!wasOpen) menuStack_.clear();
            return true;
        }
        case Key::Up:
        case Key::Down: {
            if (menuStack_.empty()) {
                if (menuBarWindow_) OpenBarItem(menuBarWindow_, menuBarSelected_, true);
                return true;
            }
            OpenMenu& top = menuStack_.back();
            int n = static_cast<int>(top.items->size());
            if (n == 0) return true;
            // Without a selection, Up as well as Down lands on the first item.
            if (top.selected < 0) top.selected = 0;
            else top.selected = (top.selected + (e.key == Key::Up ? n - 1 : 1)) % n;
            dirty_ = true;
            return true;
        }
        case Key::Return:
        case Key::Space: {
            if (menuStack_.empty()) {
                if (menuBarWindow_) OpenBarItem(menuBarWindow_, menuBarSelected_, true);
                return true;
            }
            OpenMenu& top = menuStack_.back();
            if (top.selected < 0) return true;
            const MenuItem& item = (*top.items)[top.selected];
            if (item.IsPopup())
                OpenSubmenu(top.selected);
            else if (item.enabled)
                ChooseItem(item);
            return true;
        }
        default:
            // Other keys are swallowed too while a menu is active, so they do not reach the window
            // below.
            return true;
    }
}

void Desktop::DrawMenuOverlay() {
    if (!menuBarWindow_ && !sysMenuOpen_) return;
    DeviceContext dc(framebuffer_, {0, 0}, framebuffer_.Bounds());
    if (menuBarWindow_ && menuBarSelected_ >= 0 && !sysMenuOpen_) {
        Rect r = MenuBarItemRect(menuBarWindow_, menuBarSelected_);
        dc.FillRect(r, kHighlight);
        const MenuItem& item = menuBarWindow_->menu_->Bar()[menuBarSelected_];
        DrawText(dc, r.left + kBarPadding, r.top + 1, item.text, item.enabled ? kHighlightText : kMenuGrey,
                 kHighlight);
    }
    for (const OpenMenu& m : menuStack_) {
        // Shadow, frame and interior are painted over one another, leaving a one-pixel frame and
        // two pixels of shadow at the right and bottom. Outer pop-ups come first, so submenus
        // cover them.
        dc.FillRect(m.rect.Offset(2, 2), 0x000000);
        dc.FillRect(m.rect, kFrameColor);
        dc.FillRect({m.rect.left + 1, m.rect.top + 1, m.rect.right - 1, m.rect.bottom - 1}, kMenuColor);
        for (int i = 0; i < static_cast<int>(m.items->size()); ++i) {
            const MenuItem& item = (*m.items)[i];
            Rect r{m.rect.left + 1, m.rect.top + 1 + i * kMenuItemHeight, m.rect.right - 1,
                   m.rect.top + 1 + (i + 1) * kMenuItemHeight};
            bool sel = i == m.selected;
            Color bg = sel ? kHighlight : kMenuColor;
            // Disabled items stay grey even when selected, though their background still changes.
            Color fg = !item.enabled ? kMenuGrey : (sel ? kHighlightText : kMenuText);
            dc.FillRect(r, bg);
            DrawText(dc, r.left + kPopupPadding, r.top + 1, item.text, fg, bg);
            if (item.IsPopup()) {
                for (int k = 0; k < 4; ++k)
                    dc.FillRect({r.right - 10 + k, r.top + 5 + k, r.right - 9 + k, r.top + 13 - k}, fg);
            }
        }
    }
}

}  // namespace plat
