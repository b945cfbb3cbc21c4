#include "platform/user/Desktop.h"

#include <algorithm>
#include <cassert>

namespace plat {

namespace {
constexpr Color kDesktopColor = 0x808000;
constexpr Color kFrameColor = 0x000000;
constexpr Color kActiveCaption = 0x800000;
constexpr Color kInactiveCaption = 0xFFFFFF;
constexpr Color kMenuColor = 0xFFFFFF;
constexpr Color kMenuText = 0x000000;
constexpr Color kMenuGrey = 0x808080;
constexpr Color kHighlight = 0x800000;
constexpr Color kHighlightText = 0xFFFFFF;
constexpr Color kFace = 0xC0C0C0;
constexpr Color kShadow = 0x808080;
constexpr int kMenuItemHeight = 18;
constexpr int kBarPadding = 8;
constexpr int kPopupPadding = 12;
constexpr int kSysMinimize = -1;
constexpr int kSysClose = -2;
constexpr int kIconSlotY = kScreenHeight - 56;

const std::vector<MenuItem>& SystemMenuItems(bool withMinimize) {
    static const std::vector<MenuItem> full{Item("Minimize", kSysMinimize), Item("Close      Alt+F4", kSysClose)};
    static const std::vector<MenuItem> closeOnly{Item("Close      Alt+F4", kSysClose)};
    return withMinimize ? full : closeOnly;
}

bool IsWithin(const Window* w, const Window* ancestor) {
    for (; w; w = w->Parent())
        if (w == ancestor) return true;
    return false;
}

// Owned windows in the ownership tree of root, root first.
void Family(Window* root, std::vector<Window*>& out) {
    out.push_back(root);
    for (const auto& o : root->Owned())
        if (!o->IsDestroyed()) Family(o.get(), out);
}

void DrawText(DeviceContext& dc, int x, int y, const std::string& text, Color fg, Color bg) {
    dc.SetTextColor(fg);
    dc.SetBkColor(bg);
    dc.TextOut(x, y, text);
}
}  // namespace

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
    bool erase = w->eraseInvalid_;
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

// ---- menus ------------------------------------------------------------------------------

const std::vector<MenuItem>* Desktop::OpenPopupItems() const {
    return menuStack_.empty() ? nullptr : menuStack_.back().items;
}

Rect Desktop::OpenPopupItemRect(int index) const {
    if (menuStack_.empty()) return {};
    const OpenMenu& m = menuStack_.back();
    return {m.rect.left + 1, m.rect.top + 1 + index * kMenuItemHeight, m.rect.right - 1,
            m.rect.top + 1 + (index + 1) * kMenuItemHeight};
}

namespace {
Rect PopupRectAt(const std::vector<MenuItem>& items, int x, int y) {
    const Font& font = Font::System();
    int width = 0;
    for (const auto& it : items) width = std::max(width, font.TextWidth(it.text));
    width += 2 * kPopupPadding + 12 + 2;
    int height = static_cast<int>(items.size()) * kMenuItemHeight + 2;
    x = std::clamp(x, 0, kScreenWidth - width);
    y = std::clamp(y, 0, std::max(0, kScreenHeight - height));
    return Rect::FromSize(x, y, width, height);
}
}  // namespace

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
    Rect popup = PopupRectAt(item.items, top.rect.right - 3, r.top - 1);
    menuStack_.push_back({top.window, &item.items, popup, 0});
    dirty_ = true;
}

void Desktop::CloseMenus() {
    if (menuBarWindow_ || !menuStack_.empty()) dirty_ = true;
    menuStack_.clear();
    menuBarWindow_ = nullptr;
    menuBarSelected_ = -1;
    sysMenuOpen_ = false;
    sysMenuWindow_ = nullptr;
}

void Desktop::ChooseItem(const MenuItem& item) {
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
    for (int level = static_cast<int>(menuStack_.size()) - 1; level >= 0; --level) {
        OpenMenu& m = menuStack_[level];
        if (!m.rect.Contains(p)) continue;
        menuStack_.resize(level + 1);
        int index = (p.y - m.rect.top - 1) / kMenuItemHeight;
        if (index >= 0 && index < static_cast<int>(m.items->size())) menuStack_.back().selected = index;
        dirty_ = true;
        return true;
    }
    if (menuBarWindow_ && !sysMenuOpen_) {
        auto rects = BarItemRects(menuBarWindow_);
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            if (rects[i].Contains(p)) {
                if (i == menuBarSelected_ && !menuStack_.empty()) {
                    CloseMenus();
                } else {
                    OpenBarItem(menuBarWindow_, i, false);
                }
                return true;
            }
        }
    }
    CloseMenus();
    return true;
}

void Desktop::MenuMouseUp(Point p) {
    if (menuStack_.empty()) return;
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
    const int barCount = menuBarWindow_ ? static_cast<int>(menuBarWindow_->menu_->Bar().size()) : 0;
    switch (e.key) {
        case Key::Escape:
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
            if (barCount == 0) return true;
            int next = (menuBarSelected_ + (e.key == Key::Left ? barCount - 1 : 1)) % barCount;
            bool wasOpen = !menuStack_.empty();
            Window* w = menuBarWindow_;
            OpenBarItem(w, next, true);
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
        dc.FillRect(m.rect.Offset(2, 2), 0x000000);
        dc.FillRect(m.rect, kFrameColor);
        dc.FillRect({m.rect.left + 1, m.rect.top + 1, m.rect.right - 1, m.rect.bottom - 1}, kMenuColor);
        for (int i = 0; i < static_cast<int>(m.items->size()); ++i) {
            const MenuItem& item = (*m.items)[i];
            Rect r{m.rect.left + 1, m.rect.top + 1 + i * kMenuItemHeight, m.rect.right - 1,
                   m.rect.top + 1 + (i + 1) * kMenuItemHeight};
            bool sel = i == m.selected;
            Color bg = sel ? kHighlight : kMenuColor;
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

// ---- input ------------------------------------------------------------------------------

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
