// Menu tracking by mouse and keyboard (platform layer, the window system).
#include "platform/user/MenuTracking.h"

#include "platform/user/Look.h"
#include "platform/user/Window.h"

namespace plat {

namespace {

// Runs a menu from opening to choice, turning mouse and key events into a MenuChoice for the
// caller to carry out. Tracking starts from a bar item, from the bar alone or from the system
// menu; the open pop-ups form a stack whose last entry is the innermost and takes the input. The
// stack holds pointers to item lists owned elsewhere, so these must stay in place while a menu is
// open. Changes set changed_, which the caller collects through TakeChanged and can answer by
// painting.
constexpr int kSysMinimize = -1;
constexpr int kSysClose = -2;

// The lists are static because the tracker's stack keeps a pointer to the one returned.
const std::vector<MenuItem>& SystemMenuItems(bool withMinimize) {
    static const std::vector<MenuItem> full{Item("Minimize", kSysMinimize),
                                            Item("Close      Alt+F4", kSysClose)};
    static const std::vector<MenuItem> closeOnly{Item("Close      Alt+F4", kSysClose)};
    return withMinimize ? full : closeOnly;
}

}  // namespace

// Gives an empty rectangle for a window without a menu or an index outside the bar, and leaves it
// unshifted so that it stays empty.
Rect MenuBarItemOnScreen(const Window& w, int index) {
    const Menu* menu = w.GetMenu();
    if (!menu) return {};
    Rect r = look::MenuBarItemRect(w.ClientRectInSurface(), menu->Bar(), index);
    return r.Empty() ? r : r.Offset(w.WindowRect().TopLeft());
}

MenuTracker::MenuTracker() {
    stack_.reserve(4);
}

// Is 0 while the system menu is open, since barWindow_ is then null. A window stored in barWindow_
// must have a menu.
int MenuTracker::BarCount() const {
    return barWindow_ ? static_cast<int>(barWindow_->GetMenu()->Bar().size()) : 0;
}

const std::vector<MenuItem>* MenuTracker::OpenItems() const {
    return stack_.empty() ? nullptr : stack_.back().items;
}

Rect MenuTracker::OpenItemRect(int index) const {
    if (stack_.empty()) return {};
    return look::PopupItemRect(stack_.back().rect, index);
}

// w and index are copies, which matters because callers pass barWindow_ and barSelected_ and Close
// resets both. An index outside the bar therefore just ends tracking. A bar item that is a plain
// command gets selected without a pop-up.
void MenuTracker::OpenBarItem(Window* w, int index, OpenedBy by) {
    Close();
    const auto& bar = w->GetMenu()->Bar();
    if (index < 0 || index >= static_cast<int>(bar.size())) return;
    barWindow_ = w;
    barSelected_ = index;
    const Rect item = MenuBarItemOnScreen(*w, index);
    if (bar[index].IsPopup()) {
        // The extra pixel skips the black line under the bar. The keyboard starts on the first
        // item; the mouse starts with none selected.
        stack_.push_back({&bar[index].items,
                          look::PopupRect(bar[index].items, item.left, item.bottom + 1),
                          by == OpenedBy::Keyboard ? 0 : -1});
    }
    changed_ = true;
}

// Selects the first bar item without opening it; Down, Up, Return or Space then opens it through
// Key.
void MenuTracker::SelectBar(Window* w) {
    Close();
    barWindow_ = w;
    barSelected_ = 0;
    changed_ = true;
}

void MenuTracker::OpenSystemMenu(Window* w) {
    Close();
    system_ = true;
    systemWindow_ = w;
    const auto& items = SystemMenuItems(w->HasStyle(kMinimizeBox));
    const Rect caption =
        look::CaptionRect(w->WindowRect().Width(), w->Frame()).Offset(w->WindowRect().TopLeft());
    stack_.push_back({&items, look::PopupRect(items, caption.left, caption.bottom + 1), -1});
    changed_ = true;
}

// The new pop-up overlaps its parent by 3 pixels and starts one pixel above the item, so that its
// first item, inside the border, lines up with it unless the screen edge moves it. itemIndex must
// be valid.
void MenuTracker::OpenSubmenu(int itemIndex) {
    if (stack_.empty()) return;
    OpenMenu& top = stack_.back();
    const MenuItem& item = (*top.items)[itemIndex];
    if (!item.IsPopup()) return;
    // Set before push_back, which may move the stack's entries and leave top dangling.
    top.selected = itemIndex;
    const Rect r = look::PopupItemRect(top.rect, itemIndex);
    const Rect popup = look::PopupRect(item.items, top.rect.right - 3, r.top - 1);
    stack_.push_back({&item.items, popup, 0});
    changed_ = true;
}

void MenuTracker::Close() {
    // Closing when nothing is open reports no change.
    if (Tracking() || !stack_.empty()) changed_ = true;
    stack_.clear();
    barWindow_ = nullptr;
    barSelected_ = -1;
    system_ = false;
    systemWindow_ = nullptr;
}

// Owner and command are read before Close clears the tracking state. The item itself belongs to
// the menu and not to the stack, so it can still be read afterwards.
MenuChoice MenuTracker::Choose(const MenuItem& item) {
    Window* w = Owner();
    const int command = item.command;
    Close();
    if (!w || !item.enabled) return {};
    // The system commands are told apart by value alone, so a window's own menu must not use -1 or
    // -2.
    if (command == kSysClose) return {MenuChoice::Kind::Close, w, 0};
    if (command == kSysMinimize) return {MenuChoice::Kind::Minimize, w, 0};
    return {MenuChoice::Kind::Command, w, command};
}

// Searches from the innermost pop-up outwards, because a submenu lies over its parent. A press
// only selects, opens or closes; the choice is made on release.
MenuChoice MenuTracker::MouseDown(Point p) {
    for (int level = static_cast<int>(stack_.size()) - 1; level >= 0; --level) {
        const OpenMenu& m = stack_[level];
        if (!m.rect.Contains(p)) continue;
        // Drops the submenus beyond the pressed level. Shrinking leaves m valid.
        stack_.resize(level + 1);
        const int index = look::PopupItemAt(m.rect, static_cast<int>(m.items->size()), p);
        if (index >= 0) stack_.back().selected = index;
        changed_ = true;
        return {};
    }
    if (barWindow_ && !system_) {
        for (int i = 0; i < BarCount(); ++i) {
            if (!MenuBarItemOnScreen(*barWindow_, i).Contains(p)) continue;
            // A second press on the open bar item closes the menu.
            if (i == barSelected_ && !stack_.empty())
                Close();
            else
                OpenBarItem(barWindow_, i, OpenedBy::Mouse);
            return {};
        }
    }
    Close();
    return {};
}

// A release outside the innermost pop-up does nothing, so a menu opened by a press on the bar
// stays open when the button comes up there. A disabled command also leaves it open.
MenuChoice MenuTracker::MouseUp(Point p) {
    if (stack_.empty()) return {};
    const OpenMenu& m = stack_.back();
    const int index = look::PopupItemAt(m.rect, static_cast<int>(m.items->size()), p);
    if (index < 0) return {};
    const MenuItem& item = (*m.items)[index];
    if (item.IsPopup()) {
        OpenSubmenu(index);
        return {};
    }
    if (item.enabled) return Choose(item);
    return {};
}

// Leaving the pop-up keeps the last selection. The result tells that a pop-up is open, not that
// anything changed.
bool MenuTracker::MouseMove(Point p) {
    if (stack_.empty()) return false;
    OpenMenu& m = stack_.back();
    const int index = look::PopupItemAt(m.rect, static_cast<int>(m.items->size()), p);
    if (index >= 0 && index != m.selected) {
        m.selected = index;
        changed_ = true;
    }
    return true;
}

MenuChoice MenuTracker::Key(const InputEvent& e) {
    const int barCount = BarCount();
    switch (e.key) {
        case Key::Escape:
            // Escape goes back one step: from a submenu to its parent, from a bar pop-up to the
            // bar with its item still selected, and from there, or from the system menu, out of
            // tracking.
            if (stack_.size() > 1) {
                stack_.pop_back();
            } else if (stack_.size() == 1 && !system_) {
                stack_.clear();
            } else {
                Close();
            }
            changed_ = true;
            return {};
        case Key::Alt:
        case Key::F10: Close(); return {};
        case Key::Left:
        case Key::Right: {
            if (stack_.size() > 1 && e.key == Key::Left) {
                stack_.pop_back();
                changed_ = true;
                return {};
            }
            if (!stack_.empty() && e.key == Key::Right) {
                const OpenMenu& top = stack_.back();
                if (top.selected >= 0 && (*top.items)[top.selected].IsPopup()) {
                    OpenSubmenu(top.selected);
                    return {};
                }
            }
            if (barCount == 0) return {};
            // Adding barCount - 1 steps left without going negative: with 4 items, Left from 0
            // gives 3 and Right from 3 gives 0.
            const int next = (barSelected_ + (e.key == Key::Left ? barCount - 1 : 1)) % barCount;
            // Read first, because OpenBarItem replaces the stack. If no pop-up was open, the one
            // it opens is dropped again and only the selection moves.
            const bool wasOpen = !stack_.empty();
            OpenBarItem(barWindow_, next, OpenedBy::Keyboard);
            if (!wasOpen) stack_.clear();
            return {};
        }
        case Key::Up:
        case Key::Down: {
            if (stack_.empty()) {
                if (barWindow_) OpenBarItem(barWindow_, barSelected_, OpenedBy::Keyboard);
                return {};
            }
            OpenMenu& top = stack_.back();
            const int n = static_cast<int>(top.items->size());
            // Also keeps the remainder below from dividing by zero.
            if (n == 0) return {};
            // With nothing selected, Up and Down both go to the first item. After that they wrap,
            // and disabled items are not skipped.
            if (top.selected < 0)
                top.selected = 0;
            else
                top.selected = (top.selected + (e.key == Key::Up ? n - 1 : 1)) % n;
            changed_ = true;
            return {};
        }
        case Key::Return:
        case Key::Space: {
            if (stack_.empty()) {
                if (barWindow_) OpenBarItem(barWindow_, barSelected_, OpenedBy::Keyboard);
                return {};
            }
            const OpenMenu& top = stack_.back();
            if (top.selected < 0) return {};
            const MenuItem& item = (*top.items)[top.selected];
            if (item.IsPopup()) {
                OpenSubmenu(top.selected);
                return {};
            }
            if (item.enabled) return Choose(item);
            return {};
        }
        default: return {};
    }
}

// Draws in screen pixels, outermost pop-up first, so that submenus cover their parents.
void MenuTracker::Paint(DeviceContext& dc) const {
    if (!Tracking()) return;
    if (barWindow_ && barSelected_ >= 0 && !system_) {
        look::PaintMenuBarSelection(dc, MenuBarItemOnScreen(*barWindow_, barSelected_),
                                    barWindow_->GetMenu()->Bar()[barSelected_]);
    }
    for (const OpenMenu& m : stack_) look::PaintPopup(dc, m.rect, *m.items, m.selected);
}

// Uses the same conditions as Paint and must follow any change there, so that it covers what Paint
// draws.
Rect MenuTracker::Extent() const {
    Rect r{};
    if (!Tracking()) return r;
    if (barWindow_ && barSelected_ >= 0 && !system_)
        r = MenuBarItemOnScreen(*barWindow_, barSelected_);
    for (const OpenMenu& m : stack_) r = r.Union(look::PopupExtent(m.rect));
    return r;
}

// Reading clears the flag, so one change is reported once.
bool MenuTracker::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace plat
