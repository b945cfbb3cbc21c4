#include "app/AnalyzerApplication.h"

#include "app/MainWindow.h"
#include "resources/Resources.h"

namespace sortaval {

AnalyzerApplication::AnalyzerApplication(plat::Desktop& desktop, plat::Host& host, bool anotherInstanceRuns)
    : fw::Application("VA", desktop, host), anotherInstanceRuns_(anotherInstanceRuns) {
    fw::SetMenuLoader(&LoadMenuResource);
}

void AnalyzerApplication::InitMainWindow() {
    if (anotherInstanceRuns_) return;
    SetMainWindow(std::make_unique<sortaval::MainWindow>());
}

}  // namespace sortaval
