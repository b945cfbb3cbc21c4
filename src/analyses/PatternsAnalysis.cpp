// The patterns picture: which numbers each of the latest 208 draws holds (analyses layer, on the
// history: plain values in, results out).
#include "analyses/PatternsAnalysis.h"

#include <cassert>
#include <cmath>

namespace sortaval {

int PatternNumberAt(int y) {
    assert(y >= kPatternRowsTop);
    return static_cast<int>(std::trunc((y - kPatternRowsTop) / 7.0)) + 1;
}

std::string IndicatedNumberText(int number) {
    assert(number >= 1 && number <= 44);
    std::string text = number < 10 ? " " : "";
    text += std::to_string(number);
    text += ' ';
    return text;
}

}  // namespace sortaval
