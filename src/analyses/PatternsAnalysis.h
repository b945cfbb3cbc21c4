// The patterns picture: which numbers each of the latest 208 draws holds (analyses layer, on the
// history: plain values in, results out).
#pragma once
#include <string>

namespace sortaval {

// The picture's rows: number n covers client y = 7n + 31 .. 7n + 37, 1 at the top.
constexpr int kPatternRowsTop = 38;
constexpr int kPatternRowsBottom = 345;

// Whether a click at client y chooses a row; the x coordinate plays no part.
constexpr bool InPatternRows(int y) {
    return y >= kPatternRowsTop && y <= kPatternRowsBottom;
}
// The number whose row holds client y (y >= 38).
int PatternNumberAt(int y);
// The indicated number as the header writes it, three characters: " 7 ", "12 ".
std::string IndicatedNumberText(int number);

}  // namespace sortaval
