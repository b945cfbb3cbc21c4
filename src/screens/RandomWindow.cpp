#include "screens/RandomWindow.h"

#include "screens/Screens.h"
#include "gfx/Gfx.h"

namespace sortaval {

namespace {

struct BoxColors {
    plat::Color box;
    plat::Color digit;
};
constexpr BoxColors kBoxColors[6] = {
    {gfx::color::yellow, gfx::color::blue},   {gfx::color::lime, gfx::color::orange},
    {gfx::color::cyan, gfx::color::magenta},  {gfx::color::magenta, gfx::color::yellow},
    {gfx::color::red, gfx::color::lime},      {gfx::color::blue, gfx::color::red},
};

// Fills the glyph's cells as blocks of ten one-pixel vertical lines, 20 pixels high; left is
// the x of the glyph's first cell centre (x0 of cell 0). Uses the selected pen.
void DrawBlockDigit(plat::DeviceContext& dc, int digit, int left, int y0) {
    for (int k = 0; k < kGlyphRows; ++k) {
        for (int c = 0; c < kGlyphCells; ++c) {
            if (!DigitCellFilled(digit, k, c)) continue;
            const int x0 = left + 10 * c;
            for (int x = x0 - 3; x <= x0 + 6; ++x) {
                dc.MoveTo(x, y0 + 19 * k + 28);
                dc.LineTo(x, y0 + 19 * k + 48);
            }
        }
    }
}

class RandomWindow : public AnalyzerWindow {
public:
    RandomWindow(AnalyzerWindow* parent, const std::string& caption) : AnalyzerWindow(parent, caption) {
        AddButton(idGenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50);
        AddButton(idExitToStart, "Exit", 417, 386, 215, 50);
    }

    void Paint(DeviceContext& dc, const PaintInfo&) override { PaintRandomNumbers(dc, State().randomSet); }
};

}  // namespace

void PaintRandomNumbers(plat::DeviceContext& dc, RandomSet& set) {
    gfx::DrawFrame(dc, 1, 1, 636, 438, 3, gfx::color::magenta);
    SortRandomSet(set);
    for (int j = 0; j < 6; ++j) {
        const int y0 = j % 2 == 0 ? 0 : 198;
        gfx::DrawBox(dc, 100 * j + 8, y0 + 10, 100 * j + 130, y0 + 180, 5, kBoxColors[j].box);
        const BoxDigits digits = DigitsOf(set[static_cast<std::size_t>(j)]);
        const plat::Pen previous = dc.SelectPen({plat::PenStyle::Solid, 1, kBoxColors[j].digit});
        if (digits.tens >= 0) DrawBlockDigit(dc, digits.tens, 100 * j + 37, y0);
        DrawBlockDigit(dc, digits.units, 100 * j + 80, y0);
        dc.SelectPen(previous);
    }
}

std::unique_ptr<AnalyzerWindow> MakeRandomWindow(AnalyzerWindow* parent, const std::string& caption) {
    return std::make_unique<RandomWindow>(parent, caption);
}

}  // namespace sortaval
