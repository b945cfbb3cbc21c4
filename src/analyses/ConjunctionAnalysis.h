#pragma once
#include <array>

#include "app/AnalyzerState.h"
#include "history/DrawHistory.h"
#include "platform/gdi/Geometry.h"

namespace sortaval {

// conjunctionClickX when no click is pending.
constexpr int kNoConjunctionClick = 1000;

// Whether a left click at this client point chooses a number (the band of the labels and bars).
constexpr bool IsConjunctionClick(plat::Point p) { return p.x >= 50 && p.x <= 621 && p.y >= 31 && p.y <= 392; }
// The number whose label and bar column holds x (x from 13n + 37 to 13n + 49 gives n).
int ConjunctionNumberAt(int clickX);
// A pending click (conjunctionClickX below 622) decides testedNumber; the click stays recorded.
void ApplyConjunctionClick(AnalyzerState& state);

// How often every other number was drawn together with the tested number in a period.
struct ConjunctionAnalysis {
    std::array<int, 45> counts{};  // counts[n]; 0 for the tested number itself
    int drawn = 0;                 // T: draws of the period that contain the tested number
    int max = 1;                   // of the other 43 counts, at least 1
    int min = 0;
    int scale = 1;      // pixels per count unit
    int labelStep = 1;  // axis labels for multiples of labelStep
};

ConjunctionAnalysis AnalyzeConjunction(const RecentDraws& recent, int testedNumber, int timePeriod);

}  // namespace sortaval
