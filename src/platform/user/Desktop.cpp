// The window manager: windows, focus, the stack, modal windows, messages and posts (input in
// DesktopInput.cpp) (platform layer, the window system).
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

Desktop::Desktop() : compositor_(zOrder_, menus_, [this](const Window* w) { return FrameOf(w); }) {}
Desktop::~Desktop() = default;

void Desktop::SetHost(Host* host) {
    host_ = host;
    posts_.SetWake(host ? std::function<void()>([host] { host->Wake(); }) : nullptr);
    compositor_.SetHost(host);
}

void Desktop::Create(Window* w) {
    w->AttachTo(this);
    if (w->IsTopLevel()) {
        zOrder_.push_back(w);
        w->InvalidateAll(Erase::Yes);
        for (const auto& c : w->Children()) Create(c.get());
        Activate(w);
        Window* focus = w;
        if (w->HasStyle(kModalFrame)) {
            for (const auto& c : w->Children())
                if (c->IsPushButton() && c->HasStyle(kDefaultButton)) focus = c.get();
        }
        SetFocus(focus);
        compositor_.AddDamage(w->WindowRect());
    } else {
        for (const auto& c : w->Children()) Create(c.get());
    }
}

void Desktop::Destroy(Window* w) {
    if (!w || w->IsDestroyed()) return;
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
    compositor_.Forget(w);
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
            if (!z->IsMinimized()) compositor_.AddDamage(z->WindowRect());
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
        compositor_.Paint();
        FreeDestroyed();
        // A window that the paints uncovered is painted before the screen is composed.
        if (!HasPending() && !compositor_.RestoreUncovered()) break;
    }
    if (menus_.TakeChanged()) compositor_.MenusChanged();
    if (!quit_) {
        const std::string* title = nullptr;
        if (Window* front = FrontWindow()) {
            Window* titled = front;
            while (titled->HasStyle(kModalFrame) && titled->Parent())
                titled = titled->Parent()->TopLevel();
            title = &titled->Text();
        }
        compositor_.Present(title);
        PrepareUnderPointer();
    }
}

void Desktop::PrepareUnderPointer() {
    const bool everything = compositor_.ComposesEverything();
    Window* control = capture_;
    if (!control && !menus_.Tracking() && !everything) {
        Window* top = TopLevelAt(pointer_);
        if (top && Accepts(top)) control = ChildAt(top, pointer_);
    }
    if (everything) control = nullptr;
    if (prepared_ && prepared_ != control) prepared_->ForgetPreparedLook();
    prepared_ = control;
    if (control) control->PrepareLook();
    if (Window* front = FrontWindow(); front && !everything) front->Anticipate();
}

void Desktop::InvalidateScreenRect(Rect screen) {
    for (Window* w : zOrder_) {
        if (w->IsDestroyed() || w->IsMinimized()) continue;
        const Rect part = screen.Intersect(w->WindowRect());
        if (part.Empty()) continue;
        const Point origin = w->ClientOrigin();
        w->Invalidate(part.Offset(-origin.x, -origin.y), Erase::Yes);
        // Uncovered parts of the frame (caption, menu bar, border) are repainted too.
        const Rect frame = part.Offset(-w->WindowRect().left, -w->WindowRect().top);
        const Rect client = w->ClientRectInSurface();
        if (frame.top < client.top || frame.left < client.left || frame.right > client.right ||
            frame.bottom > client.bottom)
            w->SetFrameDirty(true);
    }
    compositor_.AddDamage(screen);
}

look::FrameState Desktop::FrameOf(const Window* w) const {
    look::FrameState f;
    f.width = w->WindowRect().Width();
    f.height = w->WindowRect().Height();
    f.active = (w == active_) || (!modal_.empty() && modal_.back() == w);
    f.frame = w->Frame();
    f.caption = w->HasStyle(kCaption);
    f.sysMenu = w->HasStyle(kSysMenu);
    f.minimizeBox = w->HasStyle(kMinimizeBox);
    f.title = w->Text();
    f.menuBar = w->GetMenu() ? &w->GetMenu()->Bar() : nullptr;
    return f;
}

Rect Desktop::CaptionRect(const Window* w) const {
    return look::CaptionRect(w->WindowRect().Width(), w->Frame()).Offset(w->WindowRect().TopLeft());
}

}  // namespace plat
