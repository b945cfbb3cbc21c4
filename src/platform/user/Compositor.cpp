// The compositor: surfaces, damage, the paint passes, composition and presenting (see
// Compositor.h; the window manager in Desktop.cpp drives it once per round of input).
#include "platform/user/Compositor.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/user/MenuTracking.h"
#include "platform/user/Window.h"

namespace plat {

Compositor::Compositor(const std::vector<Window*>& zOrder, const MenuTracker& menus,
                       FrameStateOf frameOf)
    : zOrder_(zOrder), menus_(menus), frameOf_(std::move(frameOf)),
      framebuffer_(look::kScreenWidth, look::kScreenHeight, look::kDesktop) {
    damage_.SetBounds(framebuffer_.Bounds());
    // The first present shows the whole screen.
    damage_.Add(framebuffer_.Bounds());
    const char* trace = std::getenv("SORTAVAL_TRACE_COMPOSITOR");
    trace_ = trace && trace[0] == '1';
}

void Compositor::SetHost(Host* host) {
    host_ = host;
    if (host_) host_->recompose = [this] { Recompose(); };
}

void Compositor::Trace(const char* format, ...) const {
    if (!trace_) return;
    std::va_list args;
    va_start(args, format);
    std::fputs("compositor: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

void Compositor::MenusChanged() {
    damage_.Add(menusShown_);
    menusShown_ = menus_.Extent();
    damage_.Add(menusShown_);
}

void Compositor::Forget(const Window* w) {
    if (direct_ == w) direct_ = nullptr;
}

void Compositor::Paint() {
    TargetHostMemory(Retarget::IfMoved);
    PlaceSurfaces();
    KeepSurfaces();
    CheckInvariants();
    PaintInvalid();
}

void Compositor::Present(const std::string* title) {
    if (composeEverything_ && !damage_.Empty()) damage_.Add(framebuffer_.Bounds());
    if (damage_.Empty()) return;
    CheckInvariants();
    Compose();
    if (host_) {
        if (title) host_->SetTitle(title->c_str());
        Trace("present %zu rectangles", damage_.Rects().size());
        host_->Present(framebuffer_, damage_.Rects());
    }
    damage_.Clear();
}

void Compositor::CheckInvariants() const {
#ifndef NDEBUG
    // The framebuffer lies in the host's memory whenever the host lends some.
    assert(!hostMemory_ || (framebuffer_.Height() > 0 && framebuffer_.Row(0) == hostMemory_));
    assert(framebuffer_.Width() == look::kScreenWidth &&
           framebuffer_.Height() == look::kScreenHeight);
    // Only the window in front that covers the whole screen draws into it, and it draws there
    // and nowhere else.
    if (direct_) {
        assert(direct_ == DirectCandidate());
        assert(direct_->HasSurface() && direct_->BackingSurface().Row(0) == framebuffer_.Row(0));
    }
    // A window's surface is as large as the window; a released one is empty.
    for (Window* w : zOrder_) {
        if (w->IsDestroyed()) continue;
        const Surface& s = w->BackingSurface();
        if (w->HasSurface())
            assert(s.Width() == w->WindowRect().Width() && s.Height() == w->WindowRect().Height());
        else
            assert(s.Height() == 0);
    }
    for (const Rect& r : damage_.Rects()) assert(framebuffer_.Bounds().Intersect(r) == r);
#endif
}

void Compositor::PaintInvalid() {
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
                Trace("paint control %d of \"%s\"", c->Id(), w->Text().c_str());
                c->PaintControl(dc);
            }
        }
    }
}

// The window in front draws straight into the screen's pixels while it covers the whole
// screen and nothing shows above it (no menu being tracked, no icon): the screen then shows its
// pixels as they are, and composing copies nothing. Otherwise every window draws into a surface of
// its own, which is composed.
Window* Compositor::DirectCandidate() const {
    if (composeEverything_ || menus_.Tracking()) return nullptr;
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        Window* w = *it;
        if (w->IsDestroyed()) continue;
        return !w->IsMinimized() && w->WindowRect() == framebuffer_.Bounds() ? w : nullptr;
    }
    return nullptr;
}

// Lets the window in front draw straight into the screen when it may (DirectCandidate),
// and gives the one that did a surface of its own again when it may no longer.
void Compositor::PlaceSurfaces() {
    Window* want = DirectCandidate();
    if (want == direct_) return;
    Trace("\"%s\" draws into the screen; \"%s\" into a surface of its own",
          want ? want->Text().c_str() : "", direct_ ? direct_->Text().c_str() : "");
    // While it drew into the screen, the screen held what it shows.
    if (direct_) direct_->KeepOwnSurface();
    direct_ = want;
    if (!want) return;
    if (want->HasSurface()) {
        framebuffer_.Blit(want->BackingSurface(), framebuffer_.Bounds(), 0, 0);
    } else {
        want->SetFrameDirty(true);
        want->InvalidateAll(Erase::Yes);
        damage_.Add(framebuffer_.Bounds());
    }
    want->DrawInto(framebuffer_.Row(0), framebuffer_.Stride());
}

// Windows that paint themselves whole (kReleaseWhenCovered) let their surface go while a window
// above covers them whole, and get it back, to be painted whole, when they show again. True
// when one got it back.
bool Compositor::KeepSurfaces() {
    bool restored = false;
    for (std::size_t i = 0; i < zOrder_.size(); ++i) {
        Window* w = zOrder_[i];
        if (w->IsDestroyed() || !w->HasStyle(kReleaseWhenCovered)) continue;
        const bool covered = CoveredWhole(i);
        if (covered && w->HasSurface()) {
            Trace("\"%s\" lets its surface go", w->Text().c_str());
            w->ReleaseSurface();
        } else if (!covered && !w->HasSurface()) {
            Trace("\"%s\" gets a surface again", w->Text().c_str());
            w->RestoreSurface();
            w->SetFrameDirty(true);
            w->InvalidateAll(Erase::Yes);
            damage_.Add(w->WindowRect());
            restored = true;
        }
    }
    return restored;
}

// Whether one shown window above the window at zIndex covers all of it.
bool Compositor::CoveredWhole(std::size_t zIndex) const {
    const Rect r = zOrder_[zIndex]->WindowRect();
    for (std::size_t i = zIndex + 1; i < zOrder_.size(); ++i) {
        const Window* w = zOrder_[i];
        if (!w->IsDestroyed() && !w->IsMinimized() && w->WindowRect().Intersect(r) == r)
            return true;
    }
    return false;
}

void Compositor::PaintWindow(Window* w) {
    PaintInfo info = w->TakeInvalid();
    info.erase = info.erase && !w->HasStyle(kOpaquePaint);
    const Rect client = w->ClientRectInSurface();
    DeviceContext dc(w->BackingSurface(), client.TopLeft(),
                     info.rect.Offset(client.TopLeft()).Intersect(client));
    Trace("paint \"%s\" client %d,%d %dx%d%s", w->Text().c_str(), info.rect.left, info.rect.top,
          info.rect.Width(), info.rect.Height(), info.erase ? " erased" : "");
    if (info.erase) dc.FillRect(info.rect, w->Background());
    w->Paint(dc, info);
    PaintChildren(w, info.rect);
    damage_.Add(dc.Clip().Offset(w->WindowRect().TopLeft()));
}

void Compositor::PaintChildren(Window* w, Rect clientRect) {
    for (const auto& c : w->Children()) {
        if (c->IsDestroyed() || !c->HasStyle(kVisible)) continue;
        if (c->WindowRect().Intersect(clientRect).Empty()) continue;
        c->SetFrameDirty(false);
        DeviceContext dc = c->GetDC();
        c->PaintControl(dc);
    }
}

void Compositor::PaintFrame(Window* w) {
    w->SetFrameDirty(false);
    Trace("paint the frame of \"%s\"", w->Text().c_str());
    look::PaintFrame(w->BackingSurface(), frameOf_(w));
    DamageFrame(w);
}

// The frame: the window's rectangle around its client area.
void Compositor::DamageFrame(const Window* w) {
    const Rect r = w->WindowRect();
    const Rect c = w->ClientRectInSurface().Offset(r.TopLeft());
    damage_.Add({r.left, r.top, r.right, c.top});
    damage_.Add({r.left, c.bottom, r.right, r.bottom});
    damage_.Add({r.left, c.top, c.left, c.bottom});
    damage_.Add({c.right, c.top, r.right, c.bottom});
}

void Compositor::TargetHostMemory(Retarget when) {
    int stride = 0;
    std::uint32_t* memory =
        host_ ? host_->FrameMemory(look::kScreenWidth, look::kScreenHeight, stride) : nullptr;
    if (memory == hostMemory_ && when == Retarget::IfMoved) return;
    Trace("compose into %s", memory ? "the host's memory" : "memory of its own");
    // Memory of the compositor's own still holds what the window drawing into it shows; the
    // host's may be gone, and that window is then painted again.
    const bool kept = direct_ && !hostMemory_;
    Surface next = memory ? Surface::Over(memory, look::kScreenWidth, look::kScreenHeight, stride)
                          : Surface(look::kScreenWidth, look::kScreenHeight, look::kDesktop);
    if (kept) next.Blit(framebuffer_, framebuffer_.Bounds(), 0, 0);
    hostMemory_ = memory;
    framebuffer_ = std::move(next);
    damage_.Add(framebuffer_.Bounds());
    if (!direct_) return;
    direct_->DrawInto(framebuffer_.Row(0), framebuffer_.Stride());
    if (kept) return;
    direct_->SetFrameDirty(true);
    direct_->InvalidateAll(Erase::Yes);
}

void Compositor::Recompose() {
    if (!host_) return;
    Trace("compose the whole screen again");
    TargetHostMemory(Retarget::Always);
    PaintInvalid();
    const Rect whole = framebuffer_.Bounds();
    ComposeRect(whole);
    CheckInvariants();
    host_->Present(framebuffer_, {&whole, 1});
}

void Compositor::Compose() {
    Trace("compose %zu rectangles", damage_.Rects().size());
    for (const Rect& r : damage_.Rects()) ComposeRect(r);
}

// One damaged rectangle, back to front from the topmost window that covers it whole: nothing
// under that one shows there, so nothing under it is copied.
void Compositor::ComposeRect(Rect r) {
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
