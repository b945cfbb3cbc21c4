// The figures of the fairness tests, the backtest and the ticket check as text, the same digits
// in the data tool and in the window (stats layer; it uses no other).
#include "stats/FigureText.h"

#include <cstdio>

namespace sortaval::stats {

std::string PValueText(double p) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4g", p);
    return text;
}

std::string DecimalsText(double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string FairCountText(int k, double v) {
    return DecimalsText(v, k);
}

}  // namespace sortaval::stats
