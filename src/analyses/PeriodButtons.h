#pragma once
#include "app/AnalyzerWindow.h"

namespace sortaval {

// The five period buttons 717..721 and "Exit", at y = 395 and 40 pixels high, that the
// frequency and the conjunction screens share.
inline void AddPeriodButtons(AnalyzerWindow& window) {
    struct PeriodButton {
        int id;
        const char* text;
        int x;
        int width;
    };
    static constexpr PeriodButton kButtons[] = {
        {717, "2 Years", 7, 104},  {718, "1 Year", 111, 104},  {719, "6 Months", 215, 104},
        {720, "3 Months", 319, 104}, {721, "6 Weeks", 423, 104}, {1013, "Exit", 527, 105},
    };
    for (const PeriodButton& b : kButtons) window.AddButton(b.id, b.text, b.x, 395, b.width, 40);
}

}  // namespace sortaval
