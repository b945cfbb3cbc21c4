// The window manager: windows, focus, the stack, modal windows, messages and posts (input in
// DesktopInput.cpp) (platform layer, the window system).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/user/Compositor.h"
#include "platform/user/Input.h"
#include "platform/user/Look.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/PostQueue.h"
#include "platform/user/Window.h"

namespace plat {

// Window-frame metrics, in pixels.
constexpr int kScreenWidth = look::kScreenWidth;
constexpr int kScreenHeight = look::kScreenHeight;
constexpr int kBorder = look::kBorder;
constexpr int kCaptionHeight = look::kCaptionHeight;
constexpr int kMenuBarHeight = look::kMenuBarHeight;
constexpr int kDialogFrame = look::kDialogFrame;

// The desktop, the window manager of the window system: the top-level windows in stacking
// order, keyboard focus, modal windows, the message queue, menus and the routing of input
// (DesktopInput.cpp). What the windows paint is composed and presented by its compositor.
class Desktop {
public:
    Desktop();
    ~Desktop();

    // The screen as it shows now.
    Surface& Framebuffer() { return compositor_.Framebuffer(); }
    const Surface& Framebuffer() const { return compositor_.Framebuffer(); }
    plat::Compositor& Compositor() { return compositor_; }

    // Window lifetime. Create shows a top-level window (owned by its parent, stacked above
    // it) or a child, and queues its first paint.
    void Create(Window* window);
    // Destroys the window with its children and owned windows: Destroy messages, then the
    // objects are freed once the current message is done.
    void Destroy(Window* window);

    // Stacking: back to front.
    const std::vector<Window*>& ZOrder() const { return zOrder_; }
    Window* FrontWindow() const;
    Window* ActiveWindow() const { return active_; }
    void Activate(Window* topLevel);
    Window* Focus() const { return focus_; }
    void SetFocus(Window* window);

    // Modal windows: while one is on the stack, input reaches only it (and its children).
    void PushModal(Window* window);
    void PopModal(Window* window);
    Window* Modal() const { return modal_.empty() ? nullptr : modal_.back(); }

    // Messages. Post queues; Send delivers at once. A command without a source goes to the
    // focus window and up its parents until a window takes it or the target is passed.
    void PostCommand(Window* target, int command);
    void SendCommand(Window* target, int command);
    void PostChildNotify(Window* owner, int id);
    void PostQuit() { quit_ = true; }
    // Any thread: runs task on the main thread at the next round of messages, and wakes the
    // host's wait for input for it (see PostQueue).
    void PostFromAnyThread(PostQueue::Task task) { posts_.Post(std::move(task)); }
    PostQueue& Posts() { return posts_; }
    bool QuitPosted() const { return quit_; }

    // Runs queued messages and then the paint cycles of invalid windows, composes the
    // damaged part of the framebuffer and presents it through the host.
    void ProcessPending();
    void HandleInput(const InputEvent& event);
    bool HasPending() const { return queueHead_ < queue_.size(); }

    void SetHost(Host* host);
    // Keys the program answers itself: offered each key that no open menu takes, before the
    // desktop's own keys (Tab, Space, Return, Escape in a box); true when it took the key.
    using KeyHook = std::function<bool(const InputEvent&)>;
    void SetKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    Host* GetHost() const { return host_; }

    // Geometry queries used by hosts and the script runner, in screen pixels.
    Rect MenuBarItemRect(const Window* window, int index) const {
        return MenuBarItemOnScreen(*window, index);
    }
    // The open pop-up chain: rectangles of the items of the deepest open pop-up.
    bool MenuOpen() const { return menus_.PopupOpen(); }
    const std::vector<MenuItem>* OpenPopupItems() const { return menus_.OpenItems(); }
    Rect OpenPopupItemRect(int index) const { return menus_.OpenItemRect(index); }
    Rect CaptionRect(const Window* window) const;

    // Marks a part of the screen as changed: it is composed again and presented.
    void AddDamage(Rect screenRect) { compositor_.AddDamage(screenRect); }
    // See Compositor::SetComposeEverything.
    void SetComposeEverything(bool everything) { compositor_.SetComposeEverything(everything); }

private:
    struct Message {
        enum class Kind { Command, ChildNotify } kind;
        Window* target;
        int id;
    };

    void Dispatch(const Message& message);
    void RouteCommand(Window* target, int command);
    void FreeDestroyed();
    void RemoveFromZOrder(Window* window);
    void InvalidateScreenRect(Rect screenRect);
    void RestoreFocus(Window* topLevel);
    bool Accepts(Window* topLevel) const;
    Window* TopLevelAt(Point p) const;
    Window* ChildAt(Window* topLevel, Point screen) const;
    // While the program waits for input: the control under the pointer (or holding the mouse)
    // gets ready to show what a press or a release would change.
    void PrepareUnderPointer();
    look::FrameState FrameOf(const Window* window) const;

    // Mouse and keys.
    void MouseDown(Point p);
    void MouseUp(Point p);
    void MouseMove(Point p);
    void KeyDown(const InputEvent& e);
    // Tab moves the focus to the next tab stop, Shift+Tab to the one before.
    enum class TabOrder { Forward, Backward };
    void MoveFocus(Window* topLevel, TabOrder order);
    void SystemClose(Window* topLevel);
    void Minimize(Window* topLevel);
    void Carry(const MenuChoice& choice);
    void Drag(Point p);

    std::vector<Window*> zOrder_;
    std::vector<Window*> family_, moving_;  // Activate's lists
    std::vector<Window*> modal_;
    // Queued messages from queueHead_ on; a vector that keeps its storage, so that posting
    // allocates nothing once it has grown.
    std::vector<Message> queue_;
    std::size_t queueHead_ = 0;
    PostQueue posts_;
    std::vector<std::unique_ptr<Window>> graveyard_;
    Window* active_ = nullptr;
    Window* focus_ = nullptr;
    Host* host_ = nullptr;
    KeyHook keyHook_;
    bool quit_ = false;

    // Mouse capture: a control holding the press, a dragged caption.
    Window* capture_ = nullptr;
    Point pointer_{-1, -1};       // where the mouse was last
    Window* prepared_ = nullptr;  // the control that made itself ready last
    Window* dragWindow_ = nullptr;
    Point dragOffset_{};

    MenuTracker menus_;
    // Last: it reads the stack and the menus above.
    plat::Compositor compositor_;
};

}  // namespace plat
