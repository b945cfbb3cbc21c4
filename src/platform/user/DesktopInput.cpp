// Mouse and keyboard: hit-testing, buttons, caption drags, focus and the close keys.
#include <algorithm>
#include <cassert>

#include "platform/user/Desktop.h"
#include "platform/user/DesktopLook.h"

namespace plat {

using namespace desktop;

Window* Desktop::TopLevelAt(Point p) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if (!(*it)->minimized_ && !(*it)->destroyed_ && (*it)->rect_.Contains(p)) return *it;
    return nullptr;
}

Window* Desktop::ChildAt(Window* top, Point screen) const {
    Point origin = top->ClientOrigin();
    Point client = screen - origin;
    if (!top->ClientRect().Contains(client)) return nullptr;
    for (auto it = top->children_.rbegin(); it != top->children_.rend(); ++it) {
        Window* c = it->get();
        if (!c->destroyed_ && c->HasStyle(kVisible) && c->rect_.Contains(client)) return c;
    }
    return nullptr;
}

void Desktop::HandleInput(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MouseDown: MouseDown(e.pos); break;
        case InputEvent::Type::MouseUp: MouseUp(e.pos); break;
        case InputEvent::Type::MouseMove: MouseMove(e.pos); break;
        case InputEvent::Type::KeyDown: KeyDown(e); break;
        case InputEvent::Type::Close:
            for (Window* w : zOrder_) {
                if (!w->parent_ && !w->destroyed_) {
                    CloseMenus();
                    w->CloseRequested();
                    break;
                }
            }
            break;
    }
    FreeDestroyed();
}

void Desktop::MouseDown(Point p) {
    if (menuBarWindow_ || sysMenuOpen_) {
        MenuMouseDown(p);
        return;
    }
    // A minimised window's icon restores it.
    int iconX = 16;
    for (Window* w : zOrder_) {
        if (!w->minimized_) continue;
        if (Rect::FromSize(iconX, kIconSlotY, 32, 32).Contains(p)) {
            w->minimized_ = false;
            Activate(w);
            dirty_ = true;
            return;
        }
        iconX += 72;
    }
    Window* top = TopLevelAt(p);
    if (!top || !Accepts(top)) return;
    Activate(top);
    if (!focus_ || focus_->TopLevel() != top) SetFocus(top);

    Rect caption = CaptionRect(top);
    if (top->HasStyle(kCaption) && caption.Contains(p)) {
        if (top->HasStyle(kSysMenu) && p.x < caption.left + kCaptionHeight) {
            sysMenuOpen_ = true;
            sysMenuWindow_ = top;
            const auto& items = SystemMenuItems(top->HasStyle(kMinimizeBox));
            menuStack_.push_back({top, &items, PopupRectAt(items, caption.left, caption.bottom + 1), -1});
            dirty_ = true;
            return;
        }
        if (top->HasStyle(kMinimizeBox) && p.x >= caption.right - kCaptionHeight) {
            if (!host_ || !host_->Minimize()) top->minimized_ = true;
            dirty_ = true;
            return;
        }
        dragWindow_ = top;
        dragOffset_ = p - top->rect_.TopLeft();
        dragStartRect_ = top->rect_;
        return;
    }
    if (top->menu_) {
        auto rects = BarItemRects(top);
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            if (rects[i].Contains(p)) {
                OpenBarItem(top, i, false);
                return;
            }
        }
    }
    if (Window* child = ChildAt(top, p)) {
        if (child->IsPushButton() && child->enabled_) {
            pressedButton_ = child;
            SetFocus(child);
            static_cast<Button*>(child)->SetPressed(true);
        }
        return;
    }
    Point client = p - top->ClientOrigin();
    if (top->ClientRect().Contains(client)) top->HandleMessage(WindowMessage::LButtonDown, client);
}

void Desktop::MouseUp(Point p) {
    if (menuBarWindow_ || sysMenuOpen_) {
        MenuMouseUp(p);
        return;
    }
    if (pressedButton_) {
        Window* b = pressedButton_;
        pressedButton_ = nullptr;
        bool inside = b->rect_.Contains(p - b->Parent()->ClientOrigin());
        static_cast<Button*>(b)->SetPressed(false);
        if (inside) PostChildNotify(b->Parent(), b->id_);
        return;
    }
    if (dragWindow_) {
        MouseMove(p);
        dragWindow_ = nullptr;
    }
}

void Desktop::MouseMove(Point p) {
    if (!menuStack_.empty()) {
        OpenMenu& m = menuStack_.back();
        if (m.rect.Contains(p)) {
            int index = (p.y - m.rect.top - 1) / kMenuItemHeight;
            if (index >= 0 && index < static_cast<int>(m.items->size()) && index != m.selected) {
                m.selected = index;
                dirty_ = true;
            }
        }
        return;
    }
    if (pressedButton_) {
        Window* b = pressedButton_;
        static_cast<Button*>(b)->SetPressed(b->rect_.Contains(p - b->Parent()->ClientOrigin()));
        return;
    }
    if (dragWindow_) {
        Window* w = dragWindow_;
        Point topLeft = p - dragOffset_;
        // Keep part of the caption on the screen so the window can be dragged back.
        topLeft.x = std::clamp(topLeft.x, 40 - w->rect_.Width(), kScreenWidth - 40);
        topLeft.y = std::clamp(topLeft.y, 0, kScreenHeight - kCaptionHeight);
        if (topLeft == w->rect_.TopLeft()) return;
        Rect old = w->rect_;
        w->rect_ = Rect::FromSize(topLeft.x, topLeft.y, old.Width(), old.Height());
        // Windows below get a paint for what the move uncovered.
        auto it = std::find(zOrder_.begin(), zOrder_.end(), w);
        std::vector<Window*> below(zOrder_.begin(), it);
        for (Window* other : below) {
            Rect part = old.Intersect(other->rect_);
            if (part.Empty()) continue;
            Point origin = other->ClientOrigin();
            other->Invalidate(part.Offset(-origin.x, -origin.y), true);
            other->frameDirty_ = true;
        }
        dirty_ = true;
    }
}

void Desktop::MoveFocus(Window* top, bool backwards) {
    std::vector<Window*> stops;
    for (const auto& c : top->children_)
        if (c->HasStyle(kTabStop) && c->enabled_ && c->HasStyle(kVisible) && !c->destroyed_) stops.push_back(c.get());
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), focus_);
    int n = static_cast<int>(stops.size());
    int index;
    if (it == stops.end())
        index = backwards ? n - 1 : 0;
    else
        index = (static_cast<int>(it - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    SetFocus(stops[index]);
}

void Desktop::PressButton(Window* b) {
    if (b && b->IsPushButton() && b->enabled_) PostChildNotify(b->Parent(), b->id_);
}

void Desktop::SystemClose(Window* top) {
    if (top && top->HasStyle(kSysMenu) && Accepts(top)) top->CloseRequested();
}

void Desktop::KeyDown(const InputEvent& e) {
    if (MenuKey(e)) return;
    Window* top = Modal() ? Modal() : active_;
    if (!top || top->destroyed_) return;
    if (e.key == Key::F4 && e.alt) {
        SystemClose(top);
        return;
    }
    if (e.key == Key::Alt || e.key == Key::F10) {
        if (top->menu_ && !top->menu_->Bar().empty()) {
            menuBarWindow_ = top;
            menuBarSelected_ = 0;
            dirty_ = true;
        }
        return;
    }
    if (e.key == Key::Tab) {
        MoveFocus(top, e.shift);
        return;
    }
    Window* focusButton = (focus_ && focus_->IsPushButton() && focus_->TopLevel() == top) ? focus_ : nullptr;
    if (e.key == Key::Space && focusButton) {
        PressButton(focusButton);
        return;
    }
    if (e.key == Key::Return) {
        if (focusButton) {
            PressButton(focusButton);
            return;
        }
        for (const auto& c : top->children_)
            if (c->IsPushButton() && c->HasStyle(kDefaultButton)) {
                PressButton(c.get());
                return;
            }
        return;
    }
    if (e.key == Key::Escape && top->HasStyle(kModalFrame)) {
        PostChildNotify(top, 2);
    }
}

}  // namespace plat
