// A failure before the start screen exists (a damaged or missing history) shown in a box of its own
// (app layer, the composition root: on the screens and every layer below).
#include "app/StartupError.h"

#include <memory>

#include "shell/MessageBox.h"

namespace sortaval {

namespace {

// The message box as the application's main window: OK, Escape or Close end the program.
class StartupErrorBox : public MessageDialog {
public:
    explicit StartupErrorBox(const std::string& text) : MessageDialog(nullptr, text) {}
    bool HandleChildNotify(int id) override {
        // Either of these two ids closes the box; other ids are reported as not handled.
        if (id != 1 && id != 2) return false;
        CloseWindow();
        return true;
    }
    void CloseRequested() override { CloseWindow(); }
};

class StartupErrorApplication : public fw::Application {
public:
    // The text is kept in the application because the box is built later, when InitMainWindow is
    // called.
    StartupErrorApplication(plat::Desktop& desktop, plat::Host& host, std::string message)
        : fw::Application("VA", desktop, host), message_(std::move(message)) {}
    void InitMainWindow() override { SetMainWindow(std::make_unique<StartupErrorBox>(message_)); }

private:
    std::string message_;
};

}  // namespace

void ShowStartupError(plat::Desktop& desktop, plat::Host& host, const std::string& message) {
    StartupErrorApplication app(desktop, host, message);
    app.Run();
}

}  // namespace sortaval
