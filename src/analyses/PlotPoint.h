// A point of a computed chart line, in the client coordinates the screen draws it at (analyses
// layer, on the history: plain values in, results out).
#pragma once

namespace sortaval {

// A point of a computed chart line, in the client coordinates the screen draws it at.
struct PlotPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

}  // namespace sortaval
