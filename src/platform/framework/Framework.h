// The application framework: windows made from their attributes, response tables, the message loop
// (platform layer, the application framework over the window system).
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/Desktop.h"
#include "platform/user/Window.h"

namespace fw {

using plat::DeviceContext;
using plat::PaintInfo;
using plat::Point;
using plat::Rect;

class Window;

// What a response-table entry is keyed by.
enum class Key { Message, Button, Command };

struct Event {
    Key key;
    int id;       // message number, button id or command number
    Point point;  // client point for mouse messages
};

// A table of responses; tables of derived types point at the table of their base, which is
// searched when theirs has no entry.
struct ResponseEntry {
    Key key;
    int first;
    int last;  // inclusive range of ids
    std::function<void(Window&, const Event&)> action;
};

struct ResponseTable {
    const ResponseTable* base = nullptr;
    std::vector<ResponseEntry> entries;
    const ResponseEntry* Find(Key key, int id) const;
};

constexpr int kMsgLButtonDown = 0x0201;
constexpr int kMsgDestroy = 0x0002;

// Construction attributes, set by a constructor before the window exists.
struct Attributes {
    std::uint32_t style = plat::kPopup | plat::kVisible | plat::kCaption;
    Rect rect{0, 0, 640, 480};
};

class Application;

// Where windows load their menu resources by name.
using MenuLoader = std::unique_ptr<plat::Menu> (*)(std::string_view name);
void SetMenuLoader(MenuLoader loader);

// A framework window: a desktop window whose messages, button notifications and commands
// are looked up in its response table chain.
class Window : public plat::Window {
public:
    Window(Window* parent, std::string caption);

    Attributes& Attr() { return attr_; }
    Window* ParentWindow() const { return static_cast<Window*>(Parent()); }

    // Adds a push button child (created with the window, in call order = tab order).
    plat::Button* AddButton(int id, std::string text, int x, int y, int width, int height,
                            plat::ButtonKind kind = plat::ButtonKind::Plain);
    // Loads the menu resource by name (any case) as the window's menu.
    void LoadMenu(const std::string& name);

    virtual const ResponseTable& Responses() const;

    // The close protocol: asks CanClose, then destroys the window.
    virtual bool CanClose() { return true; }
    void CloseWindow();

    bool HandleCommand(int command) override;
    bool HandleChildNotify(int id) override;
    bool HandleMessage(plat::WindowMessage message, Point clientPoint) override;
    void CloseRequested() override { CloseWindow(); }

    // Sends a command without a source to target; it is routed from the focus window.
    void SendCommandTo(plat::Window* target, int command);

    static Application* App();
    // The framework's default response to the destroy message: quit when the main window goes.
    void DefaultDestroy();

private:
    Attributes attr_;
};

// A modal dialog built from a template of static texts and buttons.
class Dialog : public Window {
public:
    Dialog(Window* parent, std::string caption, Rect rect);
    // Ends the modal loop with result.
    void EndDialog(int result);
    int Result() const { return result_; }
    bool Ended() const { return ended_; }
    bool HandleChildNotify(int id) override;
    void CloseRequested() override { EndDialog(2); }

private:
    int result_ = 0;
    bool ended_ = false;
};

// The application object: makes the main window through its hook and runs the message loop
// until the quit message.
class Application {
public:
    Application(std::string name, plat::Desktop& desktop, plat::Host& host);
    virtual ~Application();

    const std::string& Name() const { return name_; }
    plat::Desktop& GetDesktop() { return desktop_; }
    Window* MainWindow() const { return mainWindow_.get(); }

    // The main-window hook: sets the main window, or leaves none to end at once.
    virtual void InitMainWindow() = 0;
    // Called once the main window is created, shown and painted, before the message loop.
    virtual void MainWindowShown() {}
    void SetMainWindow(std::unique_ptr<Window> window) { mainWindow_ = std::move(window); }

    // Runs until the quit message or the end of input; returns the exit code.
    int Run();
    // Creates and shows a window object whose owner is its parent (which keeps it).
    Window* MakeWindow(std::unique_ptr<Window> window);
    // Runs a dialog modally with its parent disabled; returns its result.
    int ExecDialog(std::unique_ptr<Dialog> dialog);
    bool InputEnded() const { return inputEnded_; }

private:
    bool PumpOnce();

    std::string name_;
    plat::Desktop& desktop_;
    plat::Host& host_;
    std::unique_ptr<Window> mainWindow_;
    bool inputEnded_ = false;
};

}  // namespace fw
