// The application: the main window, the screens opened over it, the start notice and the keys (app
// layer, the composition root: on the screens and every layer below).
#pragma once
#include <string>

#include "platform/framework/Framework.h"

namespace sortaval {

// The application object "VA". Its main-window hook makes the start screen, or none when
// another instance runs, which ends the program at once.
class AnalyzerApplication : public fw::Application {
public:
    // Second: another instance runs, and this one shows no start screen.
    enum class Instance { First, Second };
    AnalyzerApplication(plat::Desktop& desktop, plat::Host& host,
                        Instance instance = Instance::First);
    void InitMainWindow() override;
    // A message shown in a box over the start screen once it is up (empty: none).
    void SetStartNotice(std::string notice) { startNotice_ = std::move(notice); }
    void MainWindowShown() override;

private:
    bool anotherInstanceRuns_;
    std::string startNotice_;
};

}  // namespace sortaval
