// Windows of the desktop: style bits, geometry, invalidation, surfaces, and the controls' hooks
// (platform layer, the window system).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Surface.h"
#include "platform/user/Accessible.h"
#include "platform/user/Bits.h"
#include "platform/user/Input.h"
#include "platform/user/Look.h"
#include "platform/user/Menu.h"

namespace plat {

class Desktop;

// Window style bits.
enum Style : std::uint32_t {
    kChild = 1u << 0,  // a control inside its parent's client area
    kPopup = 1u << 1,  // a top-level window, owned by its parent
    kVisible = 1u << 2,
    kCaption = 1u << 3,  // caption bar with the window's text
    kSysMenu = 1u << 4,  // system-menu box (Close)
    kMinimizeBox = 1u << 5,
    kModalFrame = 1u << 6,  // dialog frame
    kTabStop = 1u << 7,
    kGroup = 1u << 8,
    kDefaultButton = 1u << 9,
    // The window's paint covers its whole client area opaquely, so the desktop does not erase
    // the background before it.
    kOpaquePaint = 1u << 10,
    // The window's paint draws all of it from the program's state, so it keeps no backing
    // surface while a window above covers it whole: it gets a new one, painted whole, when it
    // shows again.
    kReleaseWhenCovered = 1u << 11,
};

// Every style above, each of which must be a bit of its own: a new style joins this list, and
// one that shares a bit with another (or is no single bit) does not compile.
inline constexpr std::uint32_t kStyles[] = {
    kChild,      kPopup,   kVisible, kCaption,       kSysMenu,     kMinimizeBox,
    kModalFrame, kTabStop, kGroup,   kDefaultButton, kOpaquePaint, kReleaseWhenCovered,
};
static_assert(AreDistinctBits(kStyles), "two window styles share a bit");

// Whether a part marked for painting is filled with the window's background first.
enum class Erase { No, Yes };

struct PaintInfo {
    Rect rect;   // the part to paint, client coordinates
    bool erase;  // whether the background was erased first
};

// Messages a window receives besides paint, commands and button notifications.
enum class WindowMessage { LButtonDown, Destroy };

// A window of the desktop. Top-level windows (kPopup) have their rectangle in screen pixels
// and a backing surface the desktop composes; children have theirs in the parent's client
// area and draw into the parent's surface.
class Window {
public:
    Window(Window* parent, std::string text, std::uint32_t style, Rect rect, int id = 0);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Window* Parent() const { return parent_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    std::uint32_t StyleBits() const { return style_; }
    void SetStyle(std::uint32_t style) { style_ = style; }
    bool HasStyle(std::uint32_t bits) const { return (style_ & bits) == bits; }
    // The frame its style gives a top-level window.
    look::FrameKind Frame() const {
        return HasStyle(kModalFrame) ? look::FrameKind::Dialog : look::FrameKind::Plain;
    }
    int Id() const { return id_; }
    // A number of the window's own, never given to another window of the run: a reader's
    // name for it.
    std::uint64_t Serial() const { return serial_; }
    Rect WindowRect() const { return rect_; }
    void SetWindowRect(Rect r) { rect_ = r; }
    bool IsTopLevel() const { return !(style_ & kChild); }
    bool IsEnabled() const { return enabled_; }
    void Enable(bool enabled) { enabled_ = enabled; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsCreated() const { return created_; }

    Menu* GetMenu() { return menu_.get(); }
    const Menu* GetMenu() const { return menu_.get(); }
    void SetMenu(std::unique_ptr<Menu> menu) { menu_ = std::move(menu); }
    // Redraws the menu bar after items changed state.
    void DrawMenuBar();

    // Client area: its size, and where its top-left lies in screen pixels.
    Rect ClientRect() const;
    Point ClientOrigin() const;
    // Client area within the top-level window's backing surface.
    Rect ClientRectInSurface() const;
    Window* TopLevel();

    const std::vector<std::unique_ptr<Window>>& Children() const { return children_; }
    Window* AddChild(std::unique_ptr<Window> child);
    // Takes ownership of a top-level window this one owns.
    Window* AdoptOwned(std::unique_ptr<Window> owned);
    // Asks for a repaint of this control alone.
    void InvalidateControl();
    bool IsMinimized() const { return minimized_; }
    Window* ChildWithId(int id) const;
    // Top-level windows this one owns.
    const std::vector<std::unique_ptr<Window>>& Owned() const { return owned_; }

    // Marks the client rectangle for painting; Erase::Yes fills it with the background first.
    void Invalidate(Rect clientRect, Erase erase);
    void InvalidateAll(Erase erase = Erase::Yes) { Invalidate(ClientRect(), erase); }
    bool HasInvalid() const { return !invalid_.Empty(); }
    // A device context on the client area outside a paint cycle; what is drawn through it
    // shows at the next present.
    DeviceContext GetDC();

    Desktop* GetDesktop() const { return desktop_; }
    Surface& BackingSurface();
    // Top-level windows: whether the backing surface is held (see kReleaseWhenCovered). A
    // released surface is empty, so that nothing draws into it.
    bool HasSurface() const { return !surfaceReleased_; }
    void ReleaseSurface();
    // A new surface in the background colour; the caller has the window painted whole.
    void RestoreSurface();
    // Top-level windows: the window draws straight into pixels it does not own (the screen's,
    // where it covers all of it and nothing lies above it) and keeps no surface of its own;
    // rows stride pixels apart, as many as the window is wide and high.
    void DrawInto(std::uint32_t* pixels, int stride);
    // Back to a surface of its own, holding what the pixels it drew into show now.
    void KeepOwnSurface();
    Color Background() const { return background_; }
    void SetBackground(Color c) { background_ = c; }
    const Bitmap* Icon() const { return icon_; }
    void SetIcon(const Bitmap* icon) { icon_ = icon; }

    // Hooks. Command and notification handlers return whether they took the message.
    virtual void Paint(DeviceContext& dc, const PaintInfo& info);
    virtual bool HandleCommand(int command);
    virtual bool HandleChildNotify(int id);
    virtual bool HandleMessage(WindowMessage message, Point clientPoint);
    // The window system's close command (system menu, Alt+F4): the framework decides.
    virtual void CloseRequested();
    // Paint of a child control into its parent's surface; the default paints nothing.
    virtual void PaintControl(DeviceContext&) {}
    // A control under the pointer, while the program waits for input: it may get ready the
    // look that a press or a release would give it, and drop it again when the pointer goes.
    virtual void PrepareLook() {}
    virtual void ForgetPreparedLook() {}
    // The window in front, while the program waits for input: it may work out ahead what its
    // likeliest next input would show.
    virtual void Anticipate() {}
    virtual bool IsPushButton() const { return false; }
    // What the window paints itself that a screen reader should know of (a chart and what it
    // shows, the numbers a click toggles), beside its controls and its menu bar.
    virtual void AccessibleParts(std::vector<AccessiblePart>& /*parts*/) const {}

    // Controls that track the mouse while its button is held. A control that takes the press
    // captures the mouse: it gets every move and the release, wherever they happen, in its
    // own coordinates.
    virtual bool MousePress(Point /*local*/) { return false; }
    virtual void MouseDrag(Point /*local*/) {}
    virtual void MouseRelease(Point /*local*/) {}
    // The keyboard's press of the control (Space, Return).
    virtual void Click() {}

    // What the desktop keeps for the window.
    // Joins the desktop: top-level windows get their backing surface.
    void AttachTo(Desktop* desktop);
    void MarkDestroyed() { destroyed_ = true; }
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    // Top-level windows: the frame needs painting. Controls: the control needs painting.
    bool FrameDirty() const { return frameDirty_; }
    void SetFrameDirty(bool dirty) { frameDirty_ = dirty; }
    // The part waiting for a paint cycle and whether it is erased first; clears it.
    PaintInfo TakeInvalid();
    // Top-level windows: the control that held the focus last, given it back on return.
    Window* LastFocus() const { return lastFocus_; }
    void SetLastFocus(Window* control) { lastFocus_ = control; }
    // Gives up a child or an owned window, which the caller keeps until it is freed.
    std::unique_ptr<Window> Release(Window* childOrOwned);

private:
    Window* parent_;
    std::string text_;
    std::uint32_t style_;
    Rect rect_;
    int id_;
    std::uint64_t serial_;
    bool enabled_ = true;
    bool destroyed_ = false;
    bool created_ = false;
    bool minimized_ = false;
    std::unique_ptr<Menu> menu_;
    std::vector<std::unique_ptr<Window>> children_;
    std::vector<std::unique_ptr<Window>> owned_;
    Rect invalid_{};
    bool eraseInvalid_ = false;
    bool frameDirty_ = true;
    Window* lastFocus_ = nullptr;
    Surface surface_;
    bool surfaceReleased_ = false;
    Desktop* desktop_ = nullptr;
    Color background_ = look::kFace;
    const Bitmap* icon_ = nullptr;
};

// Whether a push button is its box's default one (Return presses it; a thicker outline).
enum class ButtonKind { Plain, Default };

// A push button: raised grey, pressed while held, dotted focus rectangle, notifies its
// parent when released over itself or pressed with Space or Return.
class Button : public Window {
public:
    Button(Window* parent, int id, std::string text, Rect rect,
           ButtonKind kind = ButtonKind::Plain);
    void PaintControl(DeviceContext& dc) override;
    bool IsPushButton() const override { return true; }
    bool IsDefault() const { return HasStyle(kDefaultButton); }
    bool Pressed() const { return pressed_; }

    // Held down, the button looks pressed while the mouse is over it; released over itself it
    // notifies its parent, released elsewhere it does nothing.
    bool MousePress(Point local) override;
    void MouseDrag(Point local) override;
    void MouseRelease(Point local) override;
    void Click() override;

    void PrepareLook() override;
    void ForgetPreparedLook() override;

private:
    void SetPressed(bool pressed);
    bool Inside(Point local) const;
    look::ButtonState Look() const;
    bool pressed_ = false;
    // The look a press or a release would give the button, painted while the program waited
    // for input: a paint in that look copies it.
    Surface prepared_;
    look::ButtonState preparedLook_;  // its text is preparedText_
    std::string preparedText_;
};

// A static text, wrapped at word boundaries to its width, its lines at the left or centred.
class StaticText : public Window {
public:
    // Where each line stands across the control.
    enum class Lines { Left, Centred };
    StaticText(Window* parent, std::string text, Rect rect, Lines lines = Lines::Left);
    void PaintControl(DeviceContext& dc) override;
    // Lines of text wrapped to width pixels in the system font.
    static std::vector<std::string> Wrap(const std::string& text, int width);

private:
    bool centered_;
};

}  // namespace plat
