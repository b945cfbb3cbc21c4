#pragma once
#include "platform/framework/Framework.h"

namespace sortaval {

// The application object "VA". Its main-window hook makes the start screen, or none when
// another instance runs, which ends the program at once.
class AnalyzerApplication : public fw::Application {
public:
    AnalyzerApplication(plat::Desktop& desktop, plat::Host& host, bool anotherInstanceRuns = false);
    void InitMainWindow() override;

private:
    bool anotherInstanceRuns_;
};

}  // namespace sortaval
