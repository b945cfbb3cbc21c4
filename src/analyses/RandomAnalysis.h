// The random numbers screen's six numbers and the block digits they are shown in (analyses layer,
// on the history: plain values in, results out).
#pragma once
#include <array>
#include <cstdint>

namespace sortaval {

using RandomSet = std::array<std::uint8_t, 6>;

// The block-digit font: seven row patterns of three cells (1 = filled, left to right), and for
// each digit the patterns of its seven rows, top row first.
constexpr int kGlyphRows = 7;
constexpr int kGlyphCells = 3;
constexpr std::array<std::array<std::uint8_t, kGlyphCells>, 7> kRowPatterns{{
    {0, 0, 1},
    {0, 1, 0},
    {0, 1, 1},
    {1, 0, 0},
    {1, 0, 1},
    {1, 1, 0},
    {1, 1, 1},
}};
constexpr std::array<std::array<std::uint8_t, kGlyphRows>, 10> kDigitRows{{
    {6, 4, 4, 4, 4, 4, 6},
    {1, 1, 1, 1, 1, 1, 1},
    {6, 4, 0, 1, 3, 3, 6},
    {6, 4, 0, 2, 0, 4, 6},
    {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6},
    {6, 4, 3, 3, 6, 4, 6},
    {6, 0, 0, 1, 1, 3, 3},
    {6, 4, 6, 1, 6, 4, 6},
    {6, 4, 6, 0, 0, 4, 6},
}};

constexpr bool DigitCellFilled(int digit, int row, int cell) {
    return kRowPatterns[kDigitRows[digit][row]][cell] != 0;
}

// Sorts the set ascending in place by exchanges: for each position, every later smaller number
// is swapped into it.
void SortRandomSet(RandomSet& set);

// A number's digits in its box: tens < 0 when there is none, and the units digit then stands
// alone in the right-hand place.
struct BoxDigits {
    int tens;
    int units;
};
BoxDigits DigitsOf(int number);

}  // namespace sortaval
