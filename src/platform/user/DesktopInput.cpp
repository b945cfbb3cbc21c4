// Mouse and keyboard: hit-testing, mouse capture, caption drags, focus and the close keys.
#include <algorithm>

#include "platform/user/Desktop.h"

namespace plat {

// Turns input events into window actions: finds the window under a point and hands presses, moves,
// releases and keys on in a fixed order of precedence. An open menu comes first; after it a press
// tries icons, frame, menu bar, child and lastly the window's own client area. A press leaves
// state for later events: capture_ for a control that took it, or dragWindow_ with dragOffset_ for
// a caption, which moves follow and the release clears. Menu commands and button clicks are queued
// for ProcessPending, while closing, minimising and focus changes act at once.
Window* Desktop::TopLevelAt(Point p) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if (!(*it)->IsMinimized() && !(*it)->IsDestroyed() && (*it)->WindowRect().Contains(p))
            return *it;
    return nullptr;
}

Window* Desktop::ChildAt(Window* top, Point screen) const {
    const Point client = screen - top->ClientOrigin();
    if (!top->ClientRect().Contains(client)) return nullptr;
    const auto& children = top->Children();
    // Backwards, so that where children overlap the later one in the list wins. Their rectangles
    // are in the parent's client coordinates, hence the test against client and not screen.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* c = it->get();
        if (!c->IsDestroyed() && c->HasStyle(kVisible) && c->WindowRect().Contains(client))
            return c;
    }
    return nullptr;
}

void Desktop::HandleInput(const InputEvent& e) {
    // Only mouse events move pointer_, which PrepareUnderPointer reads later to find the control
    // to make ready.
    if (e.type == InputEvent::Type::MouseDown || e.type == InputEvent::Type::MouseUp ||
        e.type == InputEvent::Type::MouseMove)
        pointer_ = e.pos;
    switch (e.type) {
        case InputEvent::Type::MouseDown: MouseDown(e.pos); break;
        case InputEvent::Type::MouseUp: MouseUp(e.pos); break;
        case InputEvent::Type::MouseMove: MouseMove(e.pos); break;
        case InputEvent::Type::KeyDown: KeyDown(e); break;
        case InputEvent::Type::Close:
            for (Window* w : zOrder_) {
                if (!w->Parent() && !w->IsDestroyed()) {
                    menus_.Close();
                    w->CloseRequested();
                    // Leave the loop at once: closing may destroy the window, and Destroy takes it
                    // out of zOrder_, which would invalidate the iteration.
                    break;
                }
            }
            break;
        case InputEvent::Type::Wake: break;  // the posts run with the pending messages
    }
    FreeDestroyed();
}

void Desktop::Carry(const MenuChoice& choice) {
    switch (choice.kind) {
        case MenuChoice::Kind::None: break;
        case MenuChoice::Kind::Command: PostCommand(choice.window, choice.command); break;
        case MenuChoice::Kind::Close: SystemClose(choice.window); break;
        case MenuChoice::Kind::Minimize: Minimize(choice.window); break;
    }
}

void Desktop::Minimize(Window* top) {
    // When the host minimises instead, the window keeps its own state and nothing is damaged.
    if (host_ && host_->Minimize()) return;
    top->SetMinimized(true);
    // The window goes and the icons below may stand in other slots.
    compositor_.AddDamage(top->WindowRect());
    compositor_.AddDamage({0, look::IconSlot(0).top, kScreenWidth, kScreenHeight});
}

void Desktop::MouseDown(Point p) {
    if (menus_.Tracking()) {
        Carry(menus_.MouseDown(p));
        return;
    }
    // A minimised window's icon restores it.
    int icon = 0;
    for (Window* w : zOrder_) {
        if (!w->IsMinimized()) continue;
        // The slot number counts minimised windows only, in stacking order: with the second and
        // fourth of four windows minimised, they stand in slots 0 and 1.
        if (look::IconSlot(icon++).Contains(p)) {
            w->SetMinimized(false);
            compositor_.AddDamage(w->WindowRect());
            compositor_.AddDamage({0, look::IconSlot(0).top, kScreenWidth, kScreenHeight});
            Activate(w);
            return;
        }
    }
    Window* top = TopLevelAt(p);
    // While a modal window is up, a press on a window outside it ends here, without even raising
    // that window.
    if (!top || !Accepts(top)) return;
    Activate(top);
    // A focus already inside this window is kept; a button that is pressed takes it in MousePress.
    if (!focus_ || focus_->TopLevel() != top) SetFocus(top);

    const look::FrameState frame = FrameOf(top);
    const Point inFrame = p - top->WindowRect().TopLeft();
    switch (look::HitFrame(frame, inFrame)) {
        case look::FramePart::SysMenuBox: menus_.OpenSystemMenu(top); return;
        case look::FramePart::MinimizeBox: Minimize(top); return;
        case look::FramePart::Caption:
            dragWindow_ = top;
            dragOffset_ = p - top->WindowRect().TopLeft();
            return;
        case look::FramePart::None: break;
    }
    if (frame.menuBar) {
        const int item = look::MenuBarItemAt(top->ClientRectInSurface(), *frame.menuBar, inFrame);
        if (item >= 0) {
            menus_.OpenBarItem(top, item, MenuTracker::OpenedBy::Mouse);
            return;
        }
    }
    if (Window* child = ChildAt(top, p)) {
        // A child that declines the press, such as a disabled button, gets no capture, and the
        // press still doesn't fall through to the window behind it.
        if (child->MousePress(p - child->ClientOrigin())) capture_ = child;
        return;
    }
    const Point client = p - top->ClientOrigin();
    if (top->ClientRect().Contains(client)) top->HandleMessage(WindowMessage::LButtonDown, client);
}

void Desktop::MouseUp(Point p) {
    if (menus_.Tracking()) {
        Carry(menus_.MouseUp(p));
        return;
    }
    if (Window* control = capture_) {
        // Cleared before the call, so that whatever the release sets off finds the mouse free
        // already.
        capture_ = nullptr;
        control->MouseRelease(p - control->ClientOrigin());
        return;
    }
    if (dragWindow_) {
        Drag(p);
        dragWindow_ = nullptr;
    }
}

void Desktop::MouseMove(Point p) {
    if (menus_.MouseMove(p)) return;
    if (capture_) {
        capture_->MouseDrag(p - capture_->ClientOrigin());
        return;
    }
    if (dragWindow_) Drag(p);
}

void Desktop::Drag(Point p) {
    Window* w = dragWindow_;
    Point topLeft = p - dragOffset_;
    // Keep part of the caption on the screen so the window can be dragged back.
    topLeft.x = std::clamp(topLeft.x, 40 - w->WindowRect().Width(), kScreenWidth - 40);
    // Sideways 40 pixels stay in view: a window 200 wide can go no further left than -160. The top
    // edge stays between 0 and one caption height above the bottom.
    topLeft.y = std::clamp(topLeft.y, 0, kScreenHeight - kCaptionHeight);
    if (topLeft == w->WindowRect().TopLeft()) return;
    const Rect old = w->WindowRect();
    w->SetWindowRect(Rect::FromSize(topLeft.x, topLeft.y, old.Width(), old.Height()));
    // Windows below get a paint for what the move uncovered.
    for (Window* other : zOrder_) {
        // The stack runs back to front, so the windows from here on lie above the moved one and
        // were not uncovered by it.
        if (other == w) break;
        const Rect part = old.Intersect(other->WindowRect());
        if (part.Empty()) continue;
        const Point origin = other->ClientOrigin();
        other->Invalidate(part.Offset(-origin.x, -origin.y), Erase::Yes);
        other->SetFrameDirty(true);
    }
    compositor_.AddDamage(old);
    compositor_.AddDamage(w->WindowRect());
}

void Desktop::MoveFocus(Window* top, TabOrder order) {
    std::vector<Window*> stops;
    for (const auto& c : top->Children())
        if (c->HasStyle(kTabStop) && c->IsEnabled() && c->HasStyle(kVisible) && !c->IsDestroyed())
            stops.push_back(c.get());
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), focus_);
    const int n = static_cast<int>(stops.size());
    int index;
    const bool backwards = order == TabOrder::Backward;
    if (it == stops.end())
        index = backwards ? n - 1 : 0;
    else
        index = (static_cast<int>(it - stops.begin()) + (backwards ? n - 1 : 1)) % n;
    SetFocus(stops[index]);
}

void Desktop::SystemClose(Window* top) {
    if (top && top->HasStyle(kSysMenu) && Accepts(top)) top->CloseRequested();
}

void Desktop::KeyDown(const InputEvent& e) {
    if (menus_.Tracking()) {
        Carry(menus_.Key(e));
        return;
    }
    if (e.key == Key::F11) {
        if (host_) host_->ToggleFullScreen();
        return;
    }
    if (keyHook_ && keyHook_(e)) return;
    // The modal window gets the keys even if another window is active.
    Window* top = Modal() ? Modal() : active_;
    if (!top || top->IsDestroyed()) return;
    if (e.key == Key::F4 && e.alt) {
        SystemClose(top);
        return;
    }
    if (e.key == Key::Alt || e.key == Key::F10) {
        if (top->GetMenu() && !top->GetMenu()->Bar().empty()) menus_.SelectBar(top);
        return;
    }
    if (e.key == Key::Tab) {
        MoveFocus(top, e.shift ? TabOrder::Backward : TabOrder::Forward);
        return;
    }
    // A focused button counts only inside the window taking the keys, so one beneath a modal
    // window is not clicked.
    Window* focusButton =
        (focus_ && focus_->IsPushButton() && focus_->TopLevel() == top) ? focus_ : nullptr;
    if (e.key == Key::Space && focusButton) {
        focusButton->Click();
        return;
    }
    if (e.key == Key::Return) {
        if (focusButton) {
            focusButton->Click();
            return;
        }
        for (const auto& c : top->Children())
            if (c->IsPushButton() && c->HasStyle(kDefaultButton)) {
                // Click does nothing on a disabled button, and Return is used up either way.
                c->Click();
                return;
            }
        return;
    }
    // Posts the same notification as a click on a child button with id 2, whether or not the box
    // has one.
    if (e.key == Key::Escape && top->HasStyle(kModalFrame)) PostChildNotify(top, 2);
}

}  // namespace plat
