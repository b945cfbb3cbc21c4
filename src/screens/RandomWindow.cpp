// The Random Numbers Generator screen (screens layer, on the shell and the layers below it).
#include "screens/RandomWindow.h"

#include "screens/Screens.h"
#include "gfx/Gfx.h"
#include "shell/Describe.h"

namespace sortaval {

namespace {

struct BoxColors {
    plat::Color box;
    plat::Color digit;
};
constexpr BoxColors kBoxColors[6] = {
    {gfx::color::yellow, gfx::color::blue},  {gfx::color::lime, gfx::color::orange},
    {gfx::color::cyan, gfx::color::magenta}, {gfx::color::magenta, gfx::color::yellow},
    {gfx::color::red, gfx::color::lime},     {gfx::color::blue, gfx::color::red},
};

// Fills the glyph's cells as blocks of ten one-pixel vertical lines, 20 pixels high, in the
// colour c; left is the x of the glyph's first cell centre (x0 of cell 0). The ten lines from
// x0 - 3 to x0 + 6, each from y to y + 20 without its end point, cover one rectangle, which is
// filled at once.
void DrawBlockDigit(plat::DeviceContext& dc, int digit, int left, int y0, plat::Color c) {
    for (int k = 0; k < kGlyphRows; ++k) {
        for (int cell = 0; cell < kGlyphCells; ++cell) {
            if (!DigitCellFilled(digit, k, cell)) continue;
            const int x0 = left + 10 * cell;
            const int y = y0 + 19 * k + 28;
            dc.FillRect({x0 - 3, y, x0 + 7, y + 20}, c);
        }
    }
}

class RandomWindow : public AnalyzerWindow {
public:
    RandomWindow(AnalyzerWindow* parent, const std::string& caption)
        : AnalyzerWindow(parent, caption) {
        AddButton(idGenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50);
        AddButton(idExitToStart, "Exit", 417, 386, 215, 50);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override {
        PaintRandomNumbers(dc, State().randomSet);
    }

    void AccessibleParts(std::vector<plat::AccessiblePart>& parts) const override {
        parts.push_back(DescribeRandomNumbers(State().randomSet));
    }
};

}  // namespace

void PaintRandomNumbers(plat::DeviceContext& dc, RandomSet& set) {
    gfx::DrawFrame(dc, 1, 1, 636, 438, 3, gfx::color::magenta);
    SortRandomSet(set);
    for (int j = 0; j < 6; ++j) {
        const int y0 = j % 2 == 0 ? 0 : 198;
        gfx::DrawBox(dc, 100 * j + 8, y0 + 10, 100 * j + 130, y0 + 180, 5, kBoxColors[j].box);
        const BoxDigits digits = DigitsOf(set[static_cast<std::size_t>(j)]);
        if (digits.tens >= 0)
            DrawBlockDigit(dc, digits.tens, 100 * j + 37, y0, kBoxColors[j].digit);
        DrawBlockDigit(dc, digits.units, 100 * j + 80, y0, kBoxColors[j].digit);
    }
}

plat::AccessiblePart DescribeRandomNumbers(RandomSet set) {
    SortRandomSet(set);
    std::string text = "The random numbers:";
    for (const auto n : set) {
        text += ' ';
        text += std::to_string(n);
    }
    return ChartPart("Six random numbers", text + ".");
}

std::unique_ptr<AnalyzerWindow> MakeRandomWindow(AnalyzerWindow* parent,
                                                 const std::string& caption) {
    return std::make_unique<RandomWindow>(parent, caption);
}

}  // namespace sortaval
