// The state the screens share, and the screens' numbers (shell layer, on the analyses, history,
// gfx, resources and platform).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "history/DrawHistory.h"
#include "resources/Ids.h"

namespace sortaval {

// Screen numbers held in currentScreen.
enum ScreenId : int {
    kStartScreen = 0,
    kFrequencyScreen = 1,
    kRegressionScreen = 2,
    kConjunctionScreen = 3,
    kOverdueScreen = 4,
    kChartDateScreen = 5,
    kPatternsScreen = 6,
    kEntryDateScreen = 7,
    kArchiveDateScreen = 8,
    kSkippingScreen = 9,
    kRandomScreen = 10,
    kFrequencyChartScreen = 11,
    kTrendGraphScreen = 12,
    kDrawEntryScreen = 13,
    kChanceScreen = 14,
};

// The views of "Is It Chance?", held in chanceView.
enum ChanceView : int {
    kNoChanceView = 0,
    kFairnessTestsView = 1,
    kBacktestView = 2,
    kCheckTicketView = 3,
};

// The tested number after Number UP (step +1) or Number DOWN (step -1): 1 to 44, going round.
constexpr int StepTestedNumber(int n, int step) {
    return step < 0 ? (n <= 1 ? 44 : n - 1) : (n >= 44 ? 1 : n + 1);
}

// The variables the screens share. One instance, read and written directly by the screens.
struct AnalyzerState {
    int currentScreen = 0;
    int testedNumber = 1;
    int timePeriod = 1;
    int selectedDraw = 0;
    int drawCount = 0;
    int latestSlot = 0;
    int ringTurns = 0;
    std::array<std::uint8_t, 6> randomSet{};
    std::string dateText;
    std::string dateCountText;
    int drawLimit = 0;
    int selectedRow = 0;
    int entryDrawCount = 0;
    std::array<std::uint8_t, 6> entryNumbers{};
    int entryInvalid = 1;
    int entryClickX = 0;
    int entryClickY = 0;
    int conjunctionClickX = 1000;
    int patternClickY = -1;
    // "Is It Chance?": the view shown and the ticket chosen on "Check a Ticket" (0: a free
    // slot; the chosen numbers ascending after the free slots, as entryNumbers).
    int chanceView = kNoChanceView;
    std::array<std::uint8_t, 6> chanceTicket{};
};

AnalyzerState& State();

// The draw history as loaded, the table of the latest draws and where the store lives.
struct ProgramData {
    DrawHistory history;
    RecentDraws recentDraws;
    std::filesystem::path storePath;
    // Changes with every history installed: screens keep what they computed from the history
    // while it stays the same.
    std::uint64_t historyRevision = 0;
};

ProgramData& Data();
inline const RecentDraws& Recent() {
    return Data().recentDraws;
}
inline const DrawHistory& History() {
    return Data().history;
}

// Installs history as the program's store: sets drawCount, latestSlot, ringTurns and
// rebuilds RecentDraws (row 209 cleared).
void InstallHistory(DrawHistory history, std::filesystem::path storePath);

// The pseudo-random generator: seeded from the time of day, or, when a fixed seed was given,
// from that seed and the number of seedings so far (reproducible runs).
void SetFixedSeed(std::uint64_t seed);
void SeedRandom();
int RandomBelow(int range);  // 0 .. range - 1, each equally likely
// Fills randomSet with six different numbers 1..44, drawing a position again until it
// differs from all earlier positions.
void drawRandomSet();

}  // namespace sortaval
