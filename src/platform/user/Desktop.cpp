#include <algorithm>
#include <cassert>

#include "platform/user/Desktop.h"
#include "platform/user/DesktopLook.h"

namespace plat {

using namespace desktop;

Desktop::Desktop() : framebuffer_(kScreenWidth, kScreenHeight, kDesktopColor) {}
Desktop::~Desktop() = default;

void Desktop::Create(Window* w) {
    w->desktop_ = this;
    w->created_ = true;
    if (w->IsTopLevel()) {
        w->surface_ = Surface(w->rect_.Width(), w->rect_.Height(), w->background_);
        zOrder_.push_back(w);
        w->frameDirty_ = true;
        w->InvalidateAll(true);
        for (const auto& c : w->children_) Create(c.get());
        Activate(w);
        Window* focus = w;
        if (w->HasStyle(kModalFrame)) {
            for (const auto& c : w->children_)
                if (c->IsPushButton() && c->HasStyle(kDefaultButton)) focus = c.get();
        }
        SetFocus(focus);
    } else {
        for (const auto& c : w->children_) Create(c.get());
        w->frameDirty_ = true;
    }
    dirty_ = true;
}

void Desktop::Destroy(Window* w) {
    if (!w || w->destroyed_) return;
    std::vector<Window*> owned;
    for (const auto& o : w->owned_) owned.push_back(o.get());
    for (Window* o : owned) Destroy(o);
    w->destroyed_ = true;
    w->HandleMessage(WindowMessage::Destroy, {});
    for (const auto& c : w->children_) {
        c->destroyed_ = true;
        c->HandleMessage(WindowMessage::Destroy, {});
    }
    if (pressedButton_ && IsWithin(pressedButton_, w)) pressedButton_ = nullptr;
    if (dragWindow_ == w) dragWindow_ = nullptr;
    if ((menuBarWindow_ && IsWithin(menuBarWindow_, w)) || (sysMenuWindow_ == w)) CloseMenus();
    // A modal window stays on the modal stack until its loop pops it: until then the destroyed
    // objects are kept, which the loop still reads.

    if (w->IsTopLevel() && w->created_) {
        RemoveFromZOrder(w);
        InvalidateScreenRect(w->rect_);
        if (active_ == w || (focus_ && IsWithin(focus_, w))) {
            Window* next = nullptr;
            if (w->parent_ && !w->parent_->destroyed_) next = w->parent_->TopLevel();
            if (!next && !zOrder_.empty()) next = zOrder_.back();
            if (active_ == w) active_ = nullptr;
            focus_ = nullptr;
            if (next) {
                Activate(next);
                Window* back = next->lastFocus_;
                bool alive = false;
                for (const auto& c : next->children_) alive = alive || (c.get() == back && !back->destroyed_);
                SetFocus(alive ? back : next);
            }
        }
    }
    // The object is freed once the message being handled is done.
    if (Window* owner = w->parent_) {
        auto& list = w->IsTopLevel() ? owner->owned_ : owner->children_;
        auto it = std::find_if(list.begin(), list.end(), [w](const auto& p) { return p.get() == w; });
        if (it != list.end()) {
            graveyard_.push_back(std::move(*it));
            list.erase(it);
        }
    }
    // Drop queued messages for a window that is going.
    std::erase_if(queue_, [w](const Message& m) { return IsWithin(m.target, w); });
    dirty_ = true;
}

void Desktop::FreeDestroyed() {
    if (modal_.empty()) graveyard_.clear();
}

void Desktop::RemoveFromZOrder(Window* w) {
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), w), zOrder_.end());
}

Window* Desktop::FrontWindow() const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if (!(*it)->minimized_) return *it;
    return nullptr;
}

void Desktop::Activate(Window* w) {
    if (!w) return;
    w = w->TopLevel();
    // The window and the windows it owns come to the front, owned ones above their owner.
    std::vector<Window*> family;
    Family(w, family);
    std::vector<Window*> moving;
    for (Window* z : zOrder_)
        if (std::find(family.begin(), family.end(), z) != family.end()) moving.push_back(z);
    std::stable_partition(moving.begin(), moving.end(), [w](Window* z) { return z == w; });
    for (Window* z : moving) RemoveFromZOrder(z);
    zOrder_.insert(zOrder_.end(), moving.begin(), moving.end());
    if (active_ != w) {
        if (active_) active_->frameDirty_ = true;
        w->frameDirty_ = true;
        active_ = w;
    }
    dirty_ = true;
}

void Desktop::SetFocus(Window* w) {
    if (focus_ == w) return;
    Window* old = focus_;
    focus_ = w;
    if (w && !w->IsTopLevel()) w->TopLevel()->lastFocus_ = w;
    if (old && !old->IsTopLevel() && !old->destroyed_) old->InvalidateControl();
    if (w && !w->IsTopLevel()) w->InvalidateControl();
}

void Desktop::PushModal(Window* w) {
    modal_.push_back(w);
    Activate(w);
}

void Desktop::PopModal(Window* w) {
    auto it = std::find(modal_.begin(), modal_.end(), w);
    if (it != modal_.end()) modal_.erase(it);
}

bool Desktop::Accepts(Window* top) const {
    if (!top || !top->enabled_) return false;
    if (modal_.empty()) return true;
    return IsWithin(top, modal_.back());
}

void Desktop::PostCommand(Window* target, int command) {
    queue_.push_back({Message::Kind::Command, target, command});
}

void Desktop::PostChildNotify(Window* owner, int id) {
    queue_.push_back({Message::Kind::ChildNotify, owner, id});
}

void Desktop::SendCommand(Window* target, int command) { RouteCommand(target, command); }

void Desktop::RouteCommand(Window* target, int command) {
    Window* start = (focus_ && !focus_->destroyed_) ? focus_ : target;
    for (Window* w = start; w; w = w->Parent()) {
        if (w->destroyed_) continue;
        if (w->HandleCommand(command)) return;
        if (w == target) return;
    }
}

void Desktop::Dispatch(const Message& m) {
    if (!m.target || m.target->destroyed_) return;
    if (m.kind == Message::Kind::Command)
        RouteCommand(m.target, m.id);
    else
        m.target->HandleChildNotify(m.id);
}

void Desktop::ProcessPending() {
    for (;;) {
        while (!queue_.empty() && !quit_) {
            Message m = queue_.front();
            queue_.pop_front();
            Dispatch(m);
            FreeDestroyed();
        }
        if (quit_) break;
        std::vector<Window*> order = zOrder_;
        for (Window* w : order) {
            if (w->destroyed_) continue;
            if (w->frameDirty_) PaintFrame(w);
            if (w->HasInvalid()) PaintWindow(w);
            for (const auto& c : w->children_) {
                if (c->frameDirty_ && !c->destroyed_) {
                    c->frameDirty_ = false;
                    DeviceContext dc = c->GetDC();
                    c->PaintControl(dc);
                }
            }
        }
        FreeDestroyed();
        if (queue_.empty()) break;
    }
    if (dirty_ && !quit_) {
        Compose();
        dirty_ = false;
        if (host_) {
            if (Window* front = FrontWindow()) {
                Window* titled = front;
                while (titled->HasStyle(kModalFrame) && titled->parent_) titled = titled->parent_->TopLevel();
                host_->SetTitle(titled->text_.c_str());
            }
            host_->Present(framebuffer_);
        }
    }
}

void Desktop::PaintWindow(Window* w) {
    Rect inv = w->invalid_;
    const bool erase = w->eraseInvalid_ && !w->HasStyle(kOpaquePaint);
    w->invalid_ = {};
    w->eraseInvalid_ = false;
    Rect client = w->ClientRectInSurface();
    DeviceContext dc(w->surface_, client.TopLeft(), inv.Offset(client.TopLeft()).Intersect(client));
    if (erase) dc.FillRect(inv, w->background_);
    w->Paint(dc, PaintInfo{inv, erase});
    PaintChildren(w, inv);
    dirty_ = true;
}

void Desktop::PaintChildren(Window* w, Rect clientRect) {
    for (const auto& c : w->children_) {
        if (c->destroyed_ || !c->HasStyle(kVisible)) continue;
        if (c->rect_.Intersect(clientRect).Empty()) continue;
        c->frameDirty_ = false;
        DeviceContext dc = c->GetDC();
        c->PaintControl(dc);
    }
}

void Desktop::InvalidateScreenRect(Rect screen) {
    for (Window* w : zOrder_) {
        if (w->destroyed_ || w->minimized_) continue;
        Rect part = screen.Intersect(w->rect_);
        if (part.Empty()) continue;
        Point origin = w->ClientOrigin();
        w->Invalidate(part.Offset(-origin.x, -origin.y), true);
        // Uncovered parts of the frame (caption, menu bar, border) are repainted too.
        Rect frame = part.Offset(-w->rect_.left, -w->rect_.top);
        Rect client = w->ClientRectInSurface();
        if (frame.top < client.top || frame.left < client.left || frame.right > client.right ||
            frame.bottom > client.bottom)
            w->frameDirty_ = true;
    }
    dirty_ = true;
}

Rect Desktop::CaptionRect(Window* w) const {
    int b = w->HasStyle(kModalFrame) ? kDialogFrame : kBorder;
    return Rect{b, b, w->rect_.Width() - b, b + kCaptionHeight}.Offset(w->rect_.TopLeft());
}

std::vector<Rect> Desktop::BarItemRects(Window* w) const {
    std::vector<Rect> rects;
    if (!w->menu_) return rects;
    const Font& font = Font::System();
    Rect client = w->ClientRectInSurface();
    int barTop = client.top - kMenuBarHeight - 1;
    int x = client.left;
    const auto& bar = w->menu_->Bar();
    for (std::size_t i = 0; i < bar.size(); ++i) {
        int width = font.TextWidth(bar[i].text) + 2 * kBarPadding;
        Rect r{x, barTop, x + width, barTop + kMenuBarHeight};
        if (i + 1 == bar.size() && bar[i].text == "Help") {
            int right = client.right;
            r = {right - width, barTop, right, barTop + kMenuBarHeight};
        }
        rects.push_back(r.Offset(w->rect_.TopLeft()));
        x += width;
    }
    return rects;
}

Rect Desktop::MenuBarItemRect(Window* w, int index) const {
    auto rects = BarItemRects(w);
    if (index < 0 || index >= static_cast<int>(rects.size())) return {};
    return rects[index];
}

void Desktop::PaintFrame(Window* w) {
    w->frameDirty_ = false;
    Surface& s = w->surface_;
    const int width = w->rect_.Width();
    const int height = w->rect_.Height();
    DeviceContext dc(s, {0, 0}, s.Bounds());
    const bool active = (w == active_) || (!modal_.empty() && modal_.back() == w);
    int b = kBorder;
    dc.FillRect({0, 0, width, 1}, kFrameColor);
    dc.FillRect({0, height - 1, width, height}, kFrameColor);
    dc.FillRect({0, 0, 1, height}, kFrameColor);
    dc.FillRect({width - 1, 0, width, height}, kFrameColor);
    if (w->HasStyle(kModalFrame)) {
        b = kDialogFrame;
        dc.FillRect({1, 1, width - 1, b - 1}, active ? kActiveCaption : kFace);
        dc.FillRect({1, height - b + 1, width - 1, height - 1}, active ? kActiveCaption : kFace);
        dc.FillRect({1, 1, b - 1, height - 1}, active ? kActiveCaption : kFace);
        dc.FillRect({width - b + 1, 1, width - 1, height - 1}, active ? kActiveCaption : kFace);
        dc.FillRect({b - 1, b - 1, width - b + 1, b}, kFrameColor);
        dc.FillRect({b - 1, height - b, width - b + 1, height - b + 1}, kFrameColor);
        dc.FillRect({b - 1, b - 1, b, height - b + 1}, kFrameColor);
        dc.FillRect({width - b, b - 1, width - b + 1, height - b + 1}, kFrameColor);
    }
    int y = b;
    if (w->HasStyle(kCaption)) {
        Rect cap{b, y, width - b, y + kCaptionHeight};
        dc.FillRect(cap, active ? kActiveCaption : kInactiveCaption);
        int left = cap.left;
        int right = cap.right;
        if (w->HasStyle(kSysMenu)) {
            Rect box{cap.left, cap.top, cap.left + kCaptionHeight, cap.bottom};
            dc.FillRect(box, kFace);
            dc.FillRect({box.left + 4, box.top + 7, box.right - 3, box.top + 11}, kShadow);
            dc.FillRect({box.left + 3, box.top + 6, box.right - 4, box.top + 10}, 0xFFFFFF);
            dc.FillRect({box.left + 3, box.top + 6, box.right - 4, box.top + 7}, kFrameColor);
            dc.FillRect({box.right, cap.top, box.right + 1, cap.bottom}, kFrameColor);
            left = box.right + 1;
        }
        if (w->HasStyle(kMinimizeBox)) {
            Rect box{cap.right - kCaptionHeight, cap.top, cap.right, cap.bottom};
            dc.FillRect({box.left - 1, cap.top, box.left, cap.bottom}, kFrameColor);
            dc.FillRect(box, kFace);
            dc.FillRect({box.left, box.top, box.right - 1, box.top + 1}, 0xFFFFFF);
            dc.FillRect({box.left, box.top, box.left + 1, box.bottom - 1}, 0xFFFFFF);
            dc.FillRect({box.left, box.bottom - 1, box.right, box.bottom}, kShadow);
            dc.FillRect({box.right - 1, box.top, box.right, box.bottom}, kShadow);
            // Downward triangle.
            for (int i = 0; i < 4; ++i)
                dc.FillRect({box.left + 5 + i, box.top + 7 + i, box.right - 5 - i, box.top + 8 + i}, kFrameColor);
            right = box.left - 1;
        }
        const Font& font = Font::System();
        int tw = font.TextWidth(w->text_);
        int tx = left + std::max(0, (right - left - tw) / 2);
        DeviceContext titleDc(s, {0, 0}, Rect{left, cap.top, right, cap.bottom});
        DrawText(titleDc, tx, cap.top + 1, w->text_, active ? 0xFFFFFF : 0x000000,
                 active ? kActiveCaption : kInactiveCaption);
        y = cap.bottom;
        dc.FillRect({b, y, width - b, y + 1}, kFrameColor);
        y += 1;
    }
    if (w->menu_) {
        Rect bar{b, y, width - b, y + kMenuBarHeight};
        dc.FillRect(bar, kMenuColor);
        auto rects = BarItemRects(w);
        const auto& items = w->menu_->Bar();
        for (std::size_t i = 0; i < items.size(); ++i) {
            Rect r = rects[i].Offset(-w->rect_.left, -w->rect_.top);
            DrawText(dc, r.left + kBarPadding, r.top + 1, items[i].text, items[i].enabled ? kMenuText : kMenuGrey,
                     kMenuColor);
        }
        dc.FillRect({b, bar.bottom, width - b, bar.bottom + 1}, kFrameColor);
    }
    dirty_ = true;
}

void Desktop::Compose() {
    framebuffer_.Fill(framebuffer_.Bounds(), kDesktopColor);
    int iconX = 16;
    for (Window* w : zOrder_) {
        if (w->destroyed_) continue;
        if (w->minimized_) {
            DeviceContext dc(framebuffer_, {0, 0}, framebuffer_.Bounds());
            if (w->icon_) dc.BitBlt(iconX, kIconSlotY, *w->icon_);
            const Font& font = Font::System();
            int tw = font.TextWidth(w->text_);
            DrawText(dc, iconX + 16 - tw / 2, kIconSlotY + 36, w->text_, 0xFFFFFF, kDesktopColor);
            iconX += 72;
            continue;
        }
        framebuffer_.Blit(w->surface_, w->surface_.Bounds(), w->rect_.left, w->rect_.top);
    }
    DrawMenuOverlay();
}

}  // namespace plat
