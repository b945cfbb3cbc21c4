#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/user/Damage.h"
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

// The desktop: the top-level windows in stacking order, keyboard focus, the message queue,
// paint cycles, menus and composition of the screen framebuffer.
class Desktop {
public:
    Desktop();
    ~Desktop();

    // The screen as it shows now (a look put ahead of its input is settled first).
    Surface& Framebuffer() {
        Settle();
        return framebuffer_;
    }
    // Settling changes no pixel that the screen shows, so a reader of the screen may settle it.
    const Surface& Framebuffer() const { return const_cast<Desktop*>(this)->Framebuffer(); }
    // A control under the pointer may put the look that a press or a release gives it into its
    // surface while the program waits, where nothing shows it yet; the next paint cycle, or
    // anything that shows, reads or draws into the surface first, settles it: the look stays
    // when the control has it by now (and is only presented), or what it covered comes back;
    // with keep false, that always comes back (where the control is to move).
    void Settle(bool keep = true);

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
    void AddDamage(Rect screenRect) { damage_.Add(screenRect); }
    // The plain way, against which the shorter ones are checked: every window draws into a
    // surface of its own, and the screen is composed from them and presented whole on every
    // present, not the damage alone.
    void SetComposeEverything(bool everything) { composeEverything_ = everything; }

private:
    struct Message {
        enum class Kind { Command, ChildNotify } kind;
        Window* target;
        int id;
    };

    void Dispatch(const Message& message);
    void RouteCommand(Window* target, int command);
    void PaintFrame(Window* window);
    void PaintWindow(Window* window);
    void PaintChildren(Window* window, Rect clientRect);
    void Compose();
    // Composes into the memory the host shows from when it offers some, and the whole screen
    // again when that memory changed; forced, even when the host gives the same address.
    void TargetHostMemory(bool forced);
    void PaintInvalid();
    Window* DirectCandidate() const;
    // Lets the window in front draw straight into the screen when it may (DirectCandidate),
    // and gives the one that did a surface of its own again when it may no longer.
    void PlaceSurfaces();
    void Recompose();
    void ComposeRect(Rect screenRect);
    bool KeepSurfaces();
    bool CoveredWhole(std::size_t zIndex) const;
    void DamageFrame(const Window* window);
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
    void MoveFocus(Window* topLevel, bool backwards);
    void SystemClose(Window* topLevel);
    void Minimize(Window* topLevel);
    void Carry(const MenuChoice& choice);
    void Drag(Point p);

    Surface framebuffer_;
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
    std::uint32_t* hostMemory_ = nullptr;  // the host's memory the framebuffer lies in, if any
    Window* direct_ = nullptr;             // the window that draws straight into the framebuffer
    KeyHook keyHook_;
    bool quit_ = false;
    DamageRegion damage_;
    bool composeEverything_ = false;
    Rect menusShown_{};  // what the menus covered when last composed

    // Mouse capture: a control holding the press, a dragged caption.
    Window* capture_ = nullptr;
    Point pointer_{-1, -1};       // where the mouse was last
    Window* prepared_ = nullptr;  // the control that made itself ready last
    Window* ahead_ = nullptr;     // the control whose next look stands in its surface
    Window* dragWindow_ = nullptr;
    Point dragOffset_{};

    MenuTracker menus_;
};

}  // namespace plat
