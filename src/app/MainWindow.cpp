/*
 * Builds the start window and fills the shared analyzer state behind it. The constructor turns the
 * button table into child buttons, sets the window's style, menu and size, and then derives the
 * ring position, draw count and recent draws from the history. The random generator is seeded
 * before the first random set is drawn from it.
 */
#include "app/MainWindow.h"

namespace sortaval {

const StartButton kStartButtons[11] = {
    {1000, "Frequency Analyses", 10, 260, 229, 35},
    {1001, "Regression Analyses", 30, 295, 229, 35},
    {1002, "Conjunction Analyses", 50, 330, 229, 35},
    {1003, "'OVERDUE' Chart", 70, 365, 229, 35},
    {1004, "Frequency Chart", 90, 400, 229, 35},
    {1005, "Patterns", 399, 260, 229, 35},
    {1008, "Skipping Habit Table", 379, 295, 229, 35},
    {1007, "Archives and Trend Analyses", 359, 330, 229, 35},
    {1006, "Enter New or Change Old Data", 339, 365, 229, 35},
    {1009, "Random Generator", 319, 400, 229, 35},
    {1010, "Exit Program", 259, 260, 120, 70},
};

MainWindow::MainWindow() : AnalyzerWindow(nullptr, "Sortaval") {
    for (const StartButton& b : kStartButtons) AddButton(b.id, b.text, b.x, b.y, b.width, b.height);
    Attr().style = plat::kPopup | plat::kVisible | plat::kCaption | plat::kSysMenu | plat::kMinimizeBox;
    LoadMenu("menum");
    Attr().rect = {0, 0, 640, 480};

    AnalyzerState& s = State();
    s.currentScreen = kStartScreen;
    const DrawHistory& history = History();
    s.latestSlot = history.LatestSlot();
    s.ringTurns = history.RingTurns();
    // Each full turn of the ring counts kRingSlots draws, and the latest slot adds those of the
    // turn in progress.
    s.drawCount = s.ringTurns * kRingSlots + s.latestSlot;
    Data().recentDraws.Rebuild(history);
    SeedRandom();
    drawRandomSet();
    Data().recentDraws.Row(kNewDrawRow) = DrawRecord{};
    s.testedNumber = 1;
}

}  // namespace sortaval
