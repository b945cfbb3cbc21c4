#include "platform/user/Desktop.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {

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

}  // namespace

Desktop::Desktop() : framebuffer_(kScreenWidth, kScreenHeight, look::kDesktop) {
    damage_.SetBounds(framebuffer_.Bounds());
    // The first present shows the whole screen.
    damage_.Add(framebuffer_.Bounds());
}
Desktop::~Desktop() = default;

void Desktop::SetHost(Host* host) {
    host_ = host;
    posts_.SetWake(host ? std::function<void()>([host] { host->Wake(); }) : nullptr);
    if (!host_) return;
    host_->recompose = [this] { Recompose(); };
    host_->settle = [this] { Settle(); };
}

void Desktop::Create(Window* w) {
    w->AttachTo(this);
    if (w->IsTopLevel()) {
        zOrder_.push_back(w);
        w->InvalidateAll(true);
        for (const auto& c : w->Children()) Create(c.get());
        Activate(w);
        Window* focus = w;
        if (w->HasStyle(kModalFrame)) {
            for (const auto& c : w->Children())
                if (c->IsPushButton() && c->HasStyle(kDefaultButton)) focus = c.get();
        }
        SetFocus(focus);
        damage_.Add(w->WindowRect());
    } else {
        for (const auto& c : w->Children()) Create(c.get());
    }
}

void Desktop::Destroy(Window* w) {
    if (!w || w->IsDestroyed()) return;
    if (ahead_ && IsWithin(ahead_, w)) Settle();
    std::vector<Window*> owned;
    for (const auto& o : w->Owned()) owned.push_back(o.get());
    for (Window* o : owned) Destroy(o);
    w->MarkDestroyed();
    w->HandleMessage(WindowMessage::Destroy, {});
    for (const auto& c : w->Children()) {
        c->MarkDestroyed();
        c->HandleMessage(WindowMessage::Destroy, {});
    }
    if (capture_ && IsWithin(capture_, w)) capture_ = nullptr;
    if (prepared_ && IsWithin(prepared_, w)) prepared_ = nullptr;
    if (direct_ == w) direct_ = nullptr;
    if (dragWindow_ == w) dragWindow_ = nullptr;
    if (Window* owner = menus_.Owner(); owner && IsWithin(owner, w)) menus_.Close();
    // A modal window stays on the modal stack until its loop pops it: until then the destroyed
    // objects are kept, which the loop still reads.

    if (w->IsTopLevel() && w->IsCreated()) {
        RemoveFromZOrder(w);
        InvalidateScreenRect(w->WindowRect());
        if (active_ == w || (focus_ && IsWithin(focus_, w))) {
            Window* next = nullptr;
            if (w->Parent() && !w->Parent()->IsDestroyed()) next = w->Parent()->TopLevel();
            if (!next && !zOrder_.empty()) next = zOrder_.back();
            if (active_ == w) active_ = nullptr;
            focus_ = nullptr;
            if (next) RestoreFocus(next);
        }
    }
    // The object is freed once the message being handled is done.
    if (Window* owner = w->Parent())
        if (auto released = owner->Release(w)) graveyard_.push_back(std::move(released));
    // Drop queued messages for a window that is going.
    queue_.erase(
        std::remove_if(queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_), queue_.end(),
                       [w](const Message& m) { return IsWithin(m.target, w); }),
        queue_.end());
}

// The one place that gives a window the focus back when a window above it goes, a modal box
// or an owned screen: to the control that held it last, or the window itself.
void Desktop::RestoreFocus(Window* top) {
    Activate(top);
    Window* back = top->LastFocus();
    bool alive = false;
    for (const auto& c : top->Children())
        alive = alive || (c.get() == back && !back->IsDestroyed());
    SetFocus(alive ? back : top);
}

void Desktop::FreeDestroyed() {
    if (modal_.empty()) graveyard_.clear();
}

void Desktop::RemoveFromZOrder(Window* w) {
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), w), zOrder_.end());
}

Window* Desktop::FrontWindow() const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if (!(*it)->IsMinimized()) return *it;
    return nullptr;
}

void Desktop::Activate(Window* w) {
    if (!w) return;
    w = w->TopLevel();
    // Already active and in front, owning nothing shown: nothing moves (a click in the front
    // window, the usual case, does no more).
    if (active_ == w && !zOrder_.empty() && zOrder_.back() == w &&
        std::all_of(w->Owned().begin(), w->Owned().end(),
                    [](const auto& o) { return o->IsDestroyed(); }))
        return;
    // The window and the windows it owns come to the front, owned ones above their owner.
    // The lists are members so that a click, which activates, allocates nothing once they
    // have grown.
    std::vector<Window*>& family = family_;
    std::vector<Window*>& moving = moving_;
    family.clear();
    moving.clear();
    Family(w, family);
    if (std::find(zOrder_.begin(), zOrder_.end(), w) != zOrder_.end()) moving.push_back(w);
    for (Window* z : zOrder_)
        if (z != w && std::find(family.begin(), family.end(), z) != family.end())
            moving.push_back(z);
    // Windows that change their place in the stack show differently where others overlap them.
    const bool inPlace = moving.size() <= zOrder_.size() &&
                         std::equal(moving.begin(), moving.end(),
                                    zOrder_.end() - static_cast<std::ptrdiff_t>(moving.size()));
    if (!inPlace) {
        for (Window* z : moving) {
            RemoveFromZOrder(z);
            if (!z->IsMinimized()) damage_.Add(z->WindowRect());
        }
        zOrder_.insert(zOrder_.end(), moving.begin(), moving.end());
    }
    if (active_ != w) {
        if (active_) active_->SetFrameDirty(true);
        w->SetFrameDirty(true);
        active_ = w;
    }
}

void Desktop::SetFocus(Window* w) {
    if (focus_ == w) return;
    Window* old = focus_;
    focus_ = w;
    if (w && !w->IsTopLevel()) w->TopLevel()->SetLastFocus(w);
    if (old && !old->IsTopLevel() && !old->IsDestroyed()) old->InvalidateControl();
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
    if (!top || !top->IsEnabled()) return false;
    if (modal_.empty()) return true;
    return IsWithin(top, modal_.back());
}

void Desktop::PostCommand(Window* target, int command) {
    queue_.push_back({Message::Kind::Command, target, command});
}

void Desktop::PostChildNotify(Window* owner, int id) {
    queue_.push_back({Message::Kind::ChildNotify, owner, id});
}

void Desktop::SendCommand(Window* target, int command) {
    RouteCommand(target, command);
}

void Desktop::RouteCommand(Window* target, int command) {
    Window* start = (focus_ && !focus_->IsDestroyed()) ? focus_ : target;
    for (Window* w = start; w; w = w->Parent()) {
        if (w->IsDestroyed()) continue;
        if (w->HandleCommand(command)) return;
        if (w == target) return;
    }
}

void Desktop::Dispatch(const Message& m) {
    if (!m.target || m.target->IsDestroyed()) return;
    if (m.kind == Message::Kind::Command)
        RouteCommand(m.target, m.id);
    else
        m.target->HandleChildNotify(m.id);
}

void Desktop::ProcessPending() {
    Settle();
    for (;;) {
        // What other threads posted so far; a post during this round wakes the next wait.
        if (!quit_ && posts_.RunPosted()) FreeDestroyed();
        while (HasPending() && !quit_) {
            const Message m = queue_[queueHead_++];
            // Emptied, the queue starts again at the front of its storage.
            if (queueHead_ == queue_.size()) {
                queue_.clear();
                queueHead_ = 0;
            }
            Dispatch(m);
            FreeDestroyed();
        }
        if (quit_) break;
        TargetHostMemory(false);
        PlaceSurfaces();
        KeepSurfaces();
        PaintInvalid();
        FreeDestroyed();
        // A window that the paints uncovered is painted before the screen is composed.
        if (!HasPending() && !KeepSurfaces()) break;
    }
    if (menus_.TakeChanged()) {
        damage_.Add(menusShown_);
        menusShown_ = menus_.Extent();
        damage_.Add(menusShown_);
    }
    if (composeEverything_ && !damage_.Empty()) damage_.Add(framebuffer_.Bounds());
    if (!damage_.Empty() && !quit_) {
        Compose();
        if (host_) {
            if (Window* front = FrontWindow()) {
                Window* titled = front;
                while (titled->HasStyle(kModalFrame) && titled->Parent())
                    titled = titled->Parent()->TopLevel();
                host_->SetTitle(titled->Text().c_str());
            }
            host_->Present(framebuffer_, damage_.Rects());
        }
        damage_.Clear();
    }
    if (!quit_) PrepareUnderPointer();
}

void Desktop::PrepareUnderPointer() {
    Window* control = capture_;
    if (!control && !menus_.Tracking() && !composeEverything_) {
        Window* top = TopLevelAt(pointer_);
        if (top && Accepts(top)) control = ChildAt(top, pointer_);
    }
    if (composeEverything_) control = nullptr;
    if (prepared_ && prepared_ != control) prepared_->ForgetPreparedLook();
    prepared_ = control;
    if (control) {
        control->PrepareLook();
        if (control->ShowAhead()) ahead_ = control;
    }
    if (Window* front = FrontWindow(); front && !composeEverything_) front->Anticipate();
}

void Desktop::Settle(bool keep) {
    Window* control = std::exchange(ahead_, nullptr);
    if (!control || !control->SettleAhead(keep)) return;
    // The control shows its look already: what remains is to present it.
    control->SetFrameDirty(false);
    Window* top = control->TopLevel();
    const Point origin = control->ClientOrigin();
    damage_.Add(Rect::FromSize(origin.x, origin.y, control->WindowRect().Width(),
                               control->WindowRect().Height())
                    .Intersect(top->WindowRect()));
}

void Desktop::PaintInvalid() {
    // By index: a paint that creates a window appends to the stack, which the loop then
    // reaches too.
    for (std::size_t i = 0; i < zOrder_.size(); ++i) {
        Window* w = zOrder_[i];
        // A window without its surface is covered, and painted whole when it shows.
        if (w->IsDestroyed() || !w->HasSurface()) continue;
        if (w->FrameDirty()) PaintFrame(w);
        if (w->HasInvalid()) PaintWindow(w);
        for (const auto& c : w->Children()) {
            if (c->FrameDirty() && !c->IsDestroyed()) {
                c->SetFrameDirty(false);
                DeviceContext dc = c->GetDC();
                c->PaintControl(dc);
            }
        }
    }
}

// The window in front draws straight into the screen's pixels while it covers the whole
// screen and nothing shows above it (no menu being tracked, no icon): the screen then shows its
// pixels as they are, and composing copies nothing. Otherwise every window draws into a surface of
// its own, which is composed.
Window* Desktop::DirectCandidate() const {
    if (composeEverything_ || menus_.Tracking()) return nullptr;
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        Window* w = *it;
        if (w->IsDestroyed()) continue;
        return !w->IsMinimized() && w->WindowRect() == framebuffer_.Bounds() ? w : nullptr;
    }
    return nullptr;
}

void Desktop::PlaceSurfaces() {
    Window* want = DirectCandidate();
    if (want == direct_) return;
    // While it drew into the screen, the screen held what it shows.
    if (direct_) direct_->KeepOwnSurface();
    direct_ = want;
    if (!want) return;
    if (want->HasSurface()) {
        framebuffer_.Blit(want->BackingSurface(), framebuffer_.Bounds(), 0, 0);
    } else {
        want->SetFrameDirty(true);
        want->InvalidateAll(true);
        damage_.Add(framebuffer_.Bounds());
    }
    want->DrawInto(framebuffer_.Row(0), framebuffer_.Stride());
}

// Windows that paint themselves whole (kReleaseWhenCovered) let their surface go while a window
// above covers them whole, and get it back, to be painted whole, when they show again. True
// when one got it back.
bool Desktop::KeepSurfaces() {
    bool restored = false;
    for (std::size_t i = 0; i < zOrder_.size(); ++i) {
        Window* w = zOrder_[i];
        if (w->IsDestroyed() || !w->HasStyle(kReleaseWhenCovered)) continue;
        const bool covered = CoveredWhole(i);
        if (covered && w->HasSurface()) {
            w->ReleaseSurface();
        } else if (!covered && !w->HasSurface()) {
            w->RestoreSurface();
            w->SetFrameDirty(true);
            w->InvalidateAll(true);
            damage_.Add(w->WindowRect());
            restored = true;
        }
    }
    return restored;
}

// Whether one shown window above the window at zIndex covers all of it.
bool Desktop::CoveredWhole(std::size_t zIndex) const {
    const Rect r = zOrder_[zIndex]->WindowRect();
    for (std::size_t i = zIndex + 1; i < zOrder_.size(); ++i) {
        const Window* w = zOrder_[i];
        if (!w->IsDestroyed() && !w->IsMinimized() && w->WindowRect().Intersect(r) == r)
            return true;
    }
    return false;
}

void Desktop::PaintWindow(Window* w) {
    PaintInfo info = w->TakeInvalid();
    info.erase = info.erase && !w->HasStyle(kOpaquePaint);
    const Rect client = w->ClientRectInSurface();
    DeviceContext dc(w->BackingSurface(), client.TopLeft(),
                     info.rect.Offset(client.TopLeft()).Intersect(client));
    if (info.erase) dc.FillRect(info.rect, w->Background());
    w->Paint(dc, info);
    PaintChildren(w, info.rect);
    damage_.Add(dc.Clip().Offset(w->WindowRect().TopLeft()));
}

void Desktop::PaintChildren(Window* w, Rect clientRect) {
    for (const auto& c : w->Children()) {
        if (c->IsDestroyed() || !c->HasStyle(kVisible)) continue;
        if (c->WindowRect().Intersect(clientRect).Empty()) continue;
        c->SetFrameDirty(false);
        DeviceContext dc = c->GetDC();
        c->PaintControl(dc);
    }
}

void Desktop::InvalidateScreenRect(Rect screen) {
    for (Window* w : zOrder_) {
        if (w->IsDestroyed() || w->IsMinimized()) continue;
        const Rect part = screen.Intersect(w->WindowRect());
        if (part.Empty()) continue;
        const Point origin = w->ClientOrigin();
        w->Invalidate(part.Offset(-origin.x, -origin.y), true);
        // Uncovered parts of the frame (caption, menu bar, border) are repainted too.
        const Rect frame = part.Offset(-w->WindowRect().left, -w->WindowRect().top);
        const Rect client = w->ClientRectInSurface();
        if (frame.top < client.top || frame.left < client.left || frame.right > client.right ||
            frame.bottom > client.bottom)
            w->SetFrameDirty(true);
    }
    damage_.Add(screen);
}

look::FrameState Desktop::FrameOf(const Window* w) const {
    look::FrameState f;
    f.width = w->WindowRect().Width();
    f.height = w->WindowRect().Height();
    f.active = (w == active_) || (!modal_.empty() && modal_.back() == w);
    f.dialogFrame = w->HasStyle(kModalFrame);
    f.caption = w->HasStyle(kCaption);
    f.sysMenu = w->HasStyle(kSysMenu);
    f.minimizeBox = w->HasStyle(kMinimizeBox);
    f.title = w->Text();
    f.menuBar = w->GetMenu() ? &w->GetMenu()->Bar() : nullptr;
    return f;
}

Rect Desktop::CaptionRect(const Window* w) const {
    return look::CaptionRect(w->WindowRect().Width(), w->HasStyle(kModalFrame))
        .Offset(w->WindowRect().TopLeft());
}

void Desktop::PaintFrame(Window* w) {
    w->SetFrameDirty(false);
    look::PaintFrame(w->BackingSurface(), FrameOf(w));
    DamageFrame(w);
}

// The frame: the window's rectangle around its client area.
void Desktop::DamageFrame(const Window* w) {
    const Rect r = w->WindowRect();
    const Rect c = w->ClientRectInSurface().Offset(r.TopLeft());
    damage_.Add({r.left, r.top, r.right, c.top});
    damage_.Add({r.left, c.bottom, r.right, r.bottom});
    damage_.Add({r.left, c.top, c.left, c.bottom});
    damage_.Add({c.right, c.top, r.right, c.bottom});
}

void Desktop::TargetHostMemory(bool forced) {
    int stride = 0;
    std::uint32_t* memory =
        host_ ? host_->FrameMemory(kScreenWidth, kScreenHeight, stride) : nullptr;
    if (memory == hostMemory_ && !forced) return;
    // Memory of the desktop's own still holds what the window drawing into it shows; the
    // host's may be gone, and that window is then painted again.
    const bool kept = direct_ && !hostMemory_;
    Surface next = memory ? Surface::Over(memory, kScreenWidth, kScreenHeight, stride)
                          : Surface(kScreenWidth, kScreenHeight, look::kDesktop);
    if (kept) next.Blit(framebuffer_, framebuffer_.Bounds(), 0, 0);
    hostMemory_ = memory;
    framebuffer_ = std::move(next);
    damage_.Add(framebuffer_.Bounds());
    if (!direct_) return;
    direct_->DrawInto(framebuffer_.Row(0), framebuffer_.Stride());
    if (kept) return;
    direct_->SetFrameDirty(true);
    direct_->InvalidateAll(true);
}

void Desktop::Recompose() {
    if (!host_) return;
    TargetHostMemory(true);
    PaintInvalid();
    const Rect whole = framebuffer_.Bounds();
    ComposeRect(whole);
    host_->Present(framebuffer_, {&whole, 1});
}

void Desktop::Compose() {
    for (const Rect& r : damage_.Rects()) ComposeRect(r);
}

// One damaged rectangle, back to front from the topmost window that covers it whole: nothing
// under that one shows there, so nothing under it is copied.
void Desktop::ComposeRect(Rect r) {
    auto shown = [](const Window* w) { return !w->IsDestroyed() && !w->IsMinimized(); };
    std::size_t start = 0;
    bool covered = false;
    for (std::size_t i = zOrder_.size(); i-- > 0;) {
        const Window* w = zOrder_[i];
        if (shown(w) && w->WindowRect().Intersect(r) == r) {
            start = i;
            covered = true;
            break;
        }
    }
    if (!covered) framebuffer_.Fill(r, look::kDesktop);
    DeviceContext screen(framebuffer_, {0, 0}, r);
    int icon = 0;
    for (std::size_t i = 0; i < start; ++i)
        if (!zOrder_[i]->IsDestroyed() && zOrder_[i]->IsMinimized()) ++icon;
    for (std::size_t i = start; i < zOrder_.size(); ++i) {
        Window* w = zOrder_[i];
        if (w->IsDestroyed()) continue;
        if (w->IsMinimized()) {
            if (!look::IconExtent(icon, w->Text()).Intersect(r).Empty())
                look::PaintIcon(screen, icon, w->Icon(), w->Text());
            ++icon;
            continue;
        }
        const Rect part = r.Intersect(w->WindowRect());
        // A window without its surface is covered there by one above; the one that draws
        // into the screen is there already.
        if (part.Empty() || !w->HasSurface() || w == direct_) continue;
        const Rect wr = w->WindowRect();
        framebuffer_.Blit(w->BackingSurface(), part.Offset(-wr.left, -wr.top), part.left, part.top);
    }
    menus_.Paint(screen);
}

}  // namespace plat
