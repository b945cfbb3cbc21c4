// The application framework: windows made from their attributes, response tables, the message loop
// (platform layer, the application framework over the window system).
#include "platform/framework/Framework.h"

#include <cassert>

namespace fw {

namespace {
Application* theApp = nullptr;
MenuLoader menuLoader = nullptr;
}  // namespace

void SetMenuLoader(MenuLoader loader) {
    menuLoader = loader;
}

const ResponseEntry* ResponseTable::Find(Key key, int id) const {
    // The nearest table is searched first and the first match wins, so a derived entry hides a
    // base one. With first 100 and last 109, id 105 matches and 110 does not.
    for (const ResponseTable* t = this; t; t = t->base)
        for (const ResponseEntry& e : t->entries)
            if (e.key == key && id >= e.first && id <= e.last) return &e;
    return nullptr;
}

// The base gets the default attributes because attr_ is not constructed yet at that point;
// MakeWindow later applies what the constructors put into Attr.
Window::Window(Window* parent, std::string caption)
    : plat::Window(parent, std::move(caption), Attributes{}.style, Attributes{}.rect) {}

plat::Button* Window::AddButton(int id, std::string text, int x, int y, int width, int height,
                                plat::ButtonKind kind) {
    auto button = std::make_unique<plat::Button>(this, id, std::move(text),
                                                 Rect::FromSize(x, y, width, height), kind);
    return static_cast<plat::Button*>(AddChild(std::move(button)));
}

void Window::LoadMenu(const std::string& name) {
    assert(menuLoader && "no menu resources registered");
    std::unique_ptr<plat::Menu> menu = menuLoader(name);
    assert(menu && "unknown menu resource");
    SetMenu(std::move(menu));
}

const ResponseTable& Window::Responses() const {
    static const ResponseTable empty{};
    return empty;
}

void Window::CloseWindow() {
    if (CanClose() && GetDesktop()) GetDesktop()->Destroy(this);
}

bool Window::HandleCommand(int command) {
    if (const ResponseEntry* e = Responses().Find(Key::Command, command)) {
        e->action(*this, Event{Key::Command, command, {}});
        return true;
    }
    return false;
}

bool Window::HandleChildNotify(int id) {
    if (const ResponseEntry* e = Responses().Find(Key::Button, id)) {
        e->action(*this, Event{Key::Button, id, {}});
        return true;
    }
    return false;
}

namespace {
// The response-table number of a window message. Every message is listed: a new one that is
// left out here makes the compiler warn instead of being answered as another.
int MessageNumber(plat::WindowMessage message) {
    switch (message) {
        case plat::WindowMessage::LButtonDown: return kMsgLButtonDown;
        case plat::WindowMessage::Destroy: return kMsgDestroy;
    }
    return 0;  // not a valid message: no entry has this number
}
}  // namespace

bool Window::HandleMessage(plat::WindowMessage message, Point clientPoint) {
    const int id = MessageNumber(message);
    if (const ResponseEntry* e = Responses().Find(Key::Message, id)) {
        e->action(*this, Event{Key::Message, id, clientPoint});
        return true;
    }
    // An entry for Destroy replaces this default, so a main window with its own entry has to call
    // DefaultDestroy there if its end is still to post the quit.
    if (message == plat::WindowMessage::Destroy) DefaultDestroy();
    return false;
}

void Window::DefaultDestroy() {
    if (theApp && theApp->MainWindow() == this) GetDesktop()->PostQuit();
}

void Window::SendCommandTo(plat::Window* target, int command) {
    if (GetDesktop()) GetDesktop()->SendCommand(target, command);
}

Application* Window::App() {
    return theApp;
}

Dialog::Dialog(Window* parent, std::string caption, Rect rect)
    : Window(parent, std::move(caption)) {
    Attr().style =
        plat::kPopup | plat::kVisible | plat::kCaption | plat::kSysMenu | plat::kModalFrame;
    Attr().rect = rect;
    SetBackground(0xFFFFFF);
}

void Dialog::EndDialog(int result) {
    // Only records the result: the calling handler runs on, and ExecDialog leaves its loop once
    // the queue has been processed.
    result_ = result;
    ended_ = true;
}

bool Dialog::HandleChildNotify(int id) {
    if (Window::HandleChildNotify(id)) return true;
    if (id == 1 || id == 2) {
        EndDialog(id);
        return true;
    }
    return false;
}

Application::Application(std::string name, plat::Desktop& desktop, plat::Host& host)
    : name_(std::move(name)), desktop_(desktop), host_(host) {
    theApp = this;
    desktop_.SetHost(&host_);
}

Application::~Application() {
    // The window goes first, while theApp and the other members are still there for its destructor
    // to use.
    mainWindow_.reset();
    if (theApp == this) theApp = nullptr;
}

Window* Application::MakeWindow(std::unique_ptr<Window> window) {
    Window* raw = window.get();
    raw->SetStyle(raw->Attr().style);
    raw->SetWindowRect(raw->Attr().rect);
    if (plat::Window* owner = raw->Parent())
        owner->AdoptOwned(std::move(window));
    else
        mainWindow_ = std::move(window);
    // Ownership is settled before this call, so MainWindow() already answers if creation runs code
    // of the window.
    desktop_.Create(raw);
    return raw;
}

bool Application::PumpOnce() {
    desktop_.ProcessPending();
    if (desktop_.QuitPosted()) return false;
    plat::InputEvent event;
    if (!host_.WaitInput(event)) {
        inputEnded_ = true;
        return false;
    }
    desktop_.HandleInput(event);
    return !desktop_.QuitPosted();
}

int Application::Run() {
    InitMainWindow();
    if (!mainWindow_) return 0;
    // Moved out first because MakeWindow puts a window without a parent back into mainWindow_.
    std::unique_ptr<Window> main = std::move(mainWindow_);
    MakeWindow(std::move(main));
    desktop_.ProcessPending();
    MainWindowShown();
    while (!inputEnded_ && PumpOnce()) {
    }
    desktop_.ProcessPending();
    return 0;
}

int Application::ExecDialog(std::unique_ptr<Dialog> dialog) {
    Dialog* raw = static_cast<Dialog*>(MakeWindow(std::move(dialog)));
    if (plat::Window* owner = raw->Parent()) owner->TopLevel()->Enable(false);
    desktop_.PushModal(raw);
    // The end is checked once the queue is done and before more input is taken, so that input
    // after the box's last message goes to the windows beneath.
    for (;;) {
        desktop_.ProcessPending();
        if (raw->Ended() || raw->IsDestroyed() || inputEnded_ || !PumpOnce()) break;
    }
    // This is still 0 when the quit or the end of input broke the loop before EndDialog ran.
    const int result = raw->Result();
    desktop_.PopModal(raw);
    plat::Window* owner = raw->Parent() ? raw->Parent()->TopLevel() : nullptr;
    // The owner is enabled before the box is destroyed, so that the focus goes back into an
    // enabled window.
    if (owner) owner->Enable(true);
    // Destroying the box gives the focus back to the owner's control that had it.
    if (!raw->IsDestroyed()) desktop_.Destroy(raw);
    return result;
}

}  // namespace fw
