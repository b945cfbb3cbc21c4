// Windows of the desktop: style bits, geometry, invalidation, surfaces, and the controls' hooks
// (platform layer, the window system).
#include "platform/user/Window.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/user/Desktop.h"

namespace plat {

namespace {
// Windows are made on the main thread alone.
std::uint64_t lastSerial = 0;
}  // namespace

// The constructor only records the parent; ownership comes later, through AddChild or AdoptOwned.
// The serial is counted up before use, so the first window gets 1 and a freed window's number does
// not come back.
Window::Window(Window* parent, std::string text, std::uint32_t style, Rect rect, int id)
    : parent_(parent), text_(std::move(text)), style_(style), rect_(rect), id_(id),
      serial_(++lastSerial) {}

Window::~Window() = default;

void Window::SetText(std::string text) {
    text_ = std::move(text);
    if (desktop_ && IsTopLevel()) {
        frameDirty_ = true;
    } else if (parent_) {
        // A control's rectangle is already in its parent's client coordinates, so it goes up
        // unchanged.
        parent_->Invalidate(rect_, Erase::No);
    }
}

void Window::DrawMenuBar() {
    frameDirty_ = true;
}

Window* Window::TopLevel() {
    Window* w = this;
    while (!w->IsTopLevel() && w->parent_) w = w->parent_;
    return w;
}

Rect Window::ClientRectInSurface() const {
    if (!IsTopLevel()) return {0, 0, rect_.Width(), rect_.Height()};
    return look::ClientRectInFrame(
        rect_.Width(), rect_.Height(), Frame(),
        HasStyle(kCaption) ? look::HasCaption::Yes : look::HasCaption::No,
        menu_ != nullptr ? look::HasMenuBar::Yes : look::HasMenuBar::No);
}

Rect Window::ClientRect() const {
    Rect r = ClientRectInSurface();
    return {0, 0, r.Width(), r.Height()};
}

// Adds up the offsets on the way to the top-level window: with that window at (100, 50), its
// client area at (4, 42) in the surface and a control at (10, 20), the control's origin is (114,
// 112).
Point Window::ClientOrigin() const {
    if (IsTopLevel()) return rect_.TopLeft() + ClientRectInSurface().TopLeft();
    return parent_->ClientOrigin() + rect_.TopLeft();
}

Window* Window::AddChild(std::unique_ptr<Window> child) {
    assert(child->parent_ == this);
    children_.push_back(std::move(child));
    Window* w = children_.back().get();
    // The child is in the list before the desktop hears of it, so it already has its owner by
    // then.
    if (desktop_) desktop_->Create(w);
    return w;
}

Window* Window::ChildWithId(int id) const {
    for (const auto& c : children_)
        if (c->id_ == id) return c.get();
    return nullptr;
}

Surface& Window::BackingSurface() {
    return TopLevel()->surface_;
}

void Window::AttachTo(Desktop* desktop) {
    desktop_ = desktop;
    created_ = true;
    frameDirty_ = true;
    if (IsTopLevel()) RestoreSurface();
}

void Window::ReleaseSurface() {
    surface_ = Surface();
    surfaceReleased_ = true;
}

void Window::RestoreSurface() {
    surface_ = Surface::Spaced(rect_.Width(), rect_.Height(), background_);
    surfaceReleased_ = false;
}

void Window::DrawInto(std::uint32_t* pixels, int stride) {
    surface_ = Surface::Over(pixels, rect_.Width(), rect_.Height(), stride);
    surfaceReleased_ = false;
}

void Window::KeepOwnSurface() {
    Surface own = Surface::Spaced(rect_.Width(), rect_.Height(), background_);
    // The copy must come before the assignment below, which replaces the surface it reads from.
    own.Blit(surface_, own.Bounds(), 0, 0);
    surface_ = std::move(own);
    surfaceReleased_ = false;
}

PaintInfo Window::TakeInvalid() {
    PaintInfo info{invalid_, eraseInvalid_};
    invalid_ = {};
    eraseInvalid_ = false;
    return info;
}

std::unique_ptr<Window> Window::Release(Window* w) {
    auto& list = w->IsTopLevel() ? owned_ : children_;
    auto it = std::find_if(list.begin(), list.end(), [w](const auto& p) { return p.get() == w; });
    if (it == list.end()) return nullptr;
    // Moved out before the erase, which then drops an empty pointer and leaves the window alive.
    std::unique_ptr<Window> released = std::move(*it);
    list.erase(it);
    return released;
}

void Window::Invalidate(Rect clientRect, Erase erase) {
    if (!IsTopLevel()) {
        parent_->Invalidate(clientRect.Offset(rect_.TopLeft()), erase);
        return;
    }
    Rect r = clientRect.Intersect(ClientRect());
    if (r.Empty()) return;
    // A single rectangle holds all the waiting parts, and one request with Erase::Yes has the
    // whole of it erased.
    invalid_ = invalid_.Union(r);
    eraseInvalid_ = eraseInvalid_ || erase == Erase::Yes;
}

DeviceContext Window::GetDC() {
    Window* top = TopLevel();
    Rect client = top->ClientRectInSurface();
    Point origin = client.TopLeft();
    Rect clip = client;
    if (!IsTopLevel()) {
        Point off = ClientOrigin() - top->ClientOrigin();
        origin = origin + off;
        // A control is cut off at the client area: with that area spanning x 4 to 304 and a
        // control 50 wide starting at x 284, only the first 20 columns can be drawn.
        clip = Rect::FromSize(origin.x, origin.y, rect_.Width(), rect_.Height()).Intersect(client);
    }
    DeviceContext dc(top->surface_, origin, clip);
    // The whole clip counts as damaged as soon as the context is handed out, whatever is drawn
    // later. The offset turns surface pixels into screen pixels.
    if (desktop_) desktop_->AddDamage(dc.Clip().Offset(top->rect_.TopLeft()));
    return dc;
}

void Window::Paint(DeviceContext&, const PaintInfo&) {}
bool Window::HandleCommand(int) {
    return false;
}
bool Window::HandleChildNotify(int) {
    return false;
}
bool Window::HandleMessage(WindowMessage, Point) {
    return false;
}
void Window::CloseRequested() {
    if (desktop_) desktop_->Destroy(this);
}

}  // namespace plat

namespace plat {

// Unlike AddChild, this only stores the window and does not pass it to the desktop.
Window* Window::AdoptOwned(std::unique_ptr<Window> owned) {
    owned_.push_back(std::move(owned));
    return owned_.back().get();
}

void Window::InvalidateControl() {
    frameDirty_ = true;
}

}  // namespace plat
