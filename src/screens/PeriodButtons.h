// The five period buttons and "Exit" that the frequency and the conjunction screens share (screens
// layer, on the shell and the layers below it).
#pragma once
#include "shell/AnalyzerWindow.h"

namespace sortaval {

// The five period buttons and "Exit", at y = 395 and 40 pixels high, that the
// frequency and the conjunction screens share.
inline void AddPeriodButtons(AnalyzerWindow& window) {
    struct PeriodButton {
        int id;
        const char* text;
        int x;
        int width;
    };
    static constexpr PeriodButton kButtons[] = {
        {idPastTwoYearsButton, "2 Years", 7, 104},
        {idPastTwoYearsButton + 1, "1 Year", 111, 104},
        {idPastTwoYearsButton + 2, "6 Months", 215, 104},
        {idPastTwoYearsButton + 3, "3 Months", 319, 104},
        {idPastSixWeeksButton, "6 Weeks", 423, 104},
        {idExitToStart, "Exit", 527, 105},
    };
    for (const PeriodButton& b : kButtons) window.AddButton(b.id, b.text, b.x, 395, b.width, 40);
}

}  // namespace sortaval
