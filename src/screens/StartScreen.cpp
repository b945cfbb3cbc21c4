// The start screen (screens layer, on the shell and the layers below it).
#include "screens/StartScreen.h"

#include "resources/Ids.h"

namespace sortaval {

namespace {

// The columns mirror each other about x = 319: in the first row 10 + (399 + 229) = 638, in the
// second 30 + (379 + 229) = 638. A button moved on one side needs its partner moved too.
constexpr StartButton kButtons[] = {
    {idFrequencyAnalyses, "Frequency Analyses", 10, 260, 229, 35},
    {idRegressionAnalyses, "Regression Analyses", 30, 295, 229, 35},
    {idConjunctionAnalyses, "Conjunction Analyses", 50, 330, 229, 35},
    {idOverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35},
    {idFrequencyChart, "Frequency Chart", 90, 400, 229, 35},
    {idPatterns, "Patterns", 399, 260, 229, 35},
    {idSkippingHabitTable, "Skipping Habit Table", 379, 295, 229, 35},
    {idArchivesAndTrend, "Archives and Trend Analyses", 359, 330, 229, 35},
    {idEnterOrChangeData, "Enter New or Change Old Data", 339, 365, 229, 35},
    {idRandomGenerator, "Random Generator", 319, 400, 229, 35},
    {idExitProgram, "Exit Program", 259, 260, 120, 70},
};

}  // namespace

const std::span<const StartButton> kStartButtons = kButtons;

// The null parent makes the base class register this window as the main window and give it the
// picture.
StartScreen::StartScreen(const std::string& caption) : AnalyzerWindow(nullptr, caption) {
    for (const StartButton& b : kStartButtons) AddButton(b.id, b.text, b.x, b.y, b.width, b.height);
    // Under an open screen, which covers it whole, the start screen keeps no surface: its
    // picture and buttons are painted again when the screen closes.
    Attr().style = plat::kPopup | plat::kVisible | plat::kCaption | plat::kSysMenu |
                   plat::kMinimizeBox | plat::kReleaseWhenCovered;
    Attr().rect = {0, 0, 640, 480};

    AnalyzerState& s = State();
    s.currentScreen = kStartScreen;
    const DrawHistory& history = History();
    s.latestSlot = history.LatestSlot();
    s.ringTurns = history.RingTurns();
    // Full turns of the ring plus the slot reached: 3 turns and slot 10 give 3 * 208 + 10 = 634.
    s.drawCount = s.ringTurns * kRingSlots + s.latestSlot;
    Data().recentDraws.Rebuild(history);
    // Seeding has to come before the draw below, which would otherwise continue from the
    // generator's earlier state.
    SeedRandom();
    drawRandomSet();
    Data().recentDraws.Row(kNewDrawRow) = DrawRecord{};
    s.testedNumber = 1;
}

}  // namespace sortaval
