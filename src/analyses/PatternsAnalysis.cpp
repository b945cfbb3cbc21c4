#include "analyses/PatternsAnalysis.h"

#include <cassert>
#include <cmath>

#include "app/AnalyzerState.h"

namespace sortaval {

int PatternNumberAt(int y) {
    assert(y >= kPatternRowsTop);
    return static_cast<int>(std::trunc((y - kPatternRowsTop) / 7.0)) + 1;
}

void TakePatternClick(AnalyzerState& state) {
    if (state.patternClickY < kPatternRowsTop) return;
    state.testedNumber = PatternNumberAt(state.patternClickY);
    state.patternClickY = -1;
}

std::string IndicatedNumberText(int number) {
    assert(number >= 1 && number <= 44);
    std::string text = number < 10 ? " " : "";
    text += std::to_string(number);
    text += ' ';
    return text;
}

}  // namespace sortaval
