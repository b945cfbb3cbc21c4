// The application: the main window, the screens opened over it, the start notice and the keys (app
// layer, the composition root: on the screens and every layer below).
#include "app/AnalyzerApplication.h"

#include "app/CommandTable.h"
#include "app/Keyboard.h"
#include "app/ScreenTable.h"
#include "resources/Resources.h"
#include "screens/StartScreen.h"
#include "shell/MessageBox.h"

namespace sortaval {

AnalyzerApplication::AnalyzerApplication(plat::Desktop& desktop, plat::Host& host,
                                         Instance instance)
    : fw::Application("VA", desktop, host), anotherInstanceRuns_(instance == Instance::Second) {
    fw::SetMenuLoader(&LoadMenuResource);
    AnalyzerWindow::InstallCommonTable(BuildCommandTable());
    desktop.SetKeyHook(
        [&desktop](const plat::InputEvent& e) { return HandleProgramKey(desktop, e); });
}

void AnalyzerApplication::InitMainWindow() {
    // No main window is set in this case, so MainWindowShown has to test MainWindow() before using
    // it.
    if (anotherInstanceRuns_) return;
    const ScreenRow& start = Screen(kStartScreen);
    auto window = std::make_unique<StartScreen>(start.caption);
    window->LoadMenu(start.menu);
    SetMainWindow(std::move(window));
}

void AnalyzerApplication::MainWindowShown() {
    if (!startNotice_.empty() && MainWindow()) ShowMessageBox(*MainWindow(), startNotice_);
}

}  // namespace sortaval
