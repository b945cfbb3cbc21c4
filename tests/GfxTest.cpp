// The screens' drawing helpers (gfx/Gfx.h): lines, boxes and frames, numbers cut to a count of
// characters, the composed-text buffer, padding, and the number labels under a chart's bars.
#include "gfx/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScreenProbe.h"

using plat::Color;
using plat::DeviceContext;
using plat::PenStyle;
using plat::Rect;
using plat::Surface;
using sortaval::testing::SamePixels;
namespace color = gfx::color;

namespace {

// A surface with a busy picture on it: every pixel differs from its neighbours.
Surface OldPicture(int w, int h) {
    Surface s(w, h);
    // The varied colours make a stray pixel outside a shape, or an unfilled one inside it, stand
    // out where a plain ground could hide it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, plat::Rgb(x * 7, y * 11, (x + y) * 5 + 1));
    return s;
}

struct Screen {
    explicit Screen(Surface s) : surface(std::move(s)), dc(surface, {0, 0}, surface.Bounds()) {
        // The background colour equals the default ground, so anything a helper paints in the
        // background colour cannot be told from untouched surface.
        dc.SetBkColor(color::lightGrey);
    }
    explicit Screen(int w = 60, int h = 40) : Screen(Surface(w, h, color::lightGrey)) {}
    // Must stay declared before dc: members are initialised in this order, and dc is built from
    // the surface.
    Surface surface;
    DeviceContext dc;
};

}  // namespace

TEST(GfxTest, DrawLinePaintsUpToTheEndPointAndRestoresThePen) {
    Screen screen;
    // Width 7 and green differ from what the lines below use, so a pen left selected by DrawLine
    // would show.
    const plat::Pen before{PenStyle::Solid, 7, color::green};
    screen.dc.SelectPen(before);
    // The end point is left out: from 5 to 20 the red covers columns 5 to 19.
    gfx::DrawLine(screen.dc, 5, 10, 20, 10, gfx::kSolid, 1, color::red);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(screen.surface.GetPixel(x, 10), x >= 5 && x <= 19 ? color::red : color::lightGrey)
            << x;
    EXPECT_EQ(screen.surface.GetPixel(12, 9), color::lightGrey);
    EXPECT_EQ(screen.dc.CurrentPen().width, before.width);
    EXPECT_EQ(screen.dc.CurrentPen().color, before.color);

    // The pattern begins with a dot at the start point and then alternates: 41, 43, 45, 47 and 49
    // are magenta, the columns between stay grey.
    gfx::DrawLine(screen.dc, 41, 20, 51, 20, gfx::kDotted, 1, color::magenta);
    for (int x = 41; x < 51; ++x)
        EXPECT_EQ(screen.surface.GetPixel(x, 20), x % 2 ? color::magenta : color::lightGrey) << x;
}

TEST(GfxTest, DrawBoxLeavesOnlyItsBorderAndAGreyInside) {
    Screen screen(OldPicture(40, 30));
    // Copied before the box is drawn, as the reference for each pixel outside the border.
    const Surface old = screen.surface;
    gfx::DrawBox(screen.dc, 4, 5, 30, 25, 3, color::red);
    // Right and bottom are exclusive, so the last border line runs on column 29, not 30. A pen of
    // 3 adds one pixel on each side: columns 3 to 5 and 28 to 30, which leaves 6 to 27 inside.
    const Rect outer{3, 4, 31, 26};  // border centred on columns 4 and 29, rows 5 and 24
    const Rect inner{6, 7, 28, 23};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The inner rectangle is tested first because the outer one contains it.
            const Color want = inner.Contains({x, y})   ? color::lightGrey
                               : outer.Contains({x, y}) ? color::red
                                                        : old.GetPixel(x, y);
            ASSERT_EQ(screen.surface.GetPixel(x, y), want) << x << ", " << y;
        }
    // The context was new, so the brush and pen to be restored are the default ones.
    EXPECT_EQ(screen.dc.CurrentBrush().color, plat::Brush{}.color);
    EXPECT_EQ(screen.dc.CurrentPen().width, plat::Pen{}.width);
}

TEST(GfxTest, DrawFrameIsAClosedOutlineIncludingRightAndBottom) {
    Screen screen;
    // Unlike DrawBox, the right and bottom coordinates are painted: the outline spans columns 2 to
    // 8 and rows 3 to 9, corners included.
    gfx::DrawFrame(screen.dc, 2, 3, 8, 9, 1, color::navy);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edge = (x == 2 || x == 8) && y >= 3 && y <= 9;
            const bool rule = (y == 3 || y == 9) && x >= 2 && x <= 8;
            EXPECT_EQ(screen.surface.GetPixel(x, y), edge || rule ? color::navy : color::lightGrey)
                << x << ", " << y;
        }
}

TEST(GfxTest, GreyFrameRemovesAColouredFrameAndLeavesTheInside) {
    for (int width : {1, 3, 4}) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        Surface background(50, 50, color::lightGrey);
        // The yellow starts at 12 and ends at 37. Even a frame 4 wide lying wholly inward from 8
        // and 41 would take 8 to 11 and 38 to 41, so it cannot touch what it holds.
        background.Fill({12, 12, 38, 38}, color::yellow);  // what the frame holds
        Screen screen(background);
        gfx::DrawFrame(screen.dc, 8, 8, 41, 41, width, color::red);
        // Makes sure the red frame did paint something, without which the comparison after erasing
        // would prove nothing.
        EXPECT_FALSE(SamePixels(screen.surface, background));
        gfx::DrawFrame(screen.dc, 8, 8, 41, 41, width, color::lightGrey);
        EXPECT_TRUE(SamePixels(screen.surface, background));
    }
}

TEST(GfxTest, CountOfCharactersDecidesHowMuchOfANumberShows) {
    struct Case {
        int value, width, count;
        std::string formatted, shown;
    };
    // Width is a least width and count a limit on what is drawn, with -1 for the whole text. So
    // 12345 at width 3 is formatted in full but shows "123", and 5 at width 4 cut to 2 shows just
    // two of its leading blanks.
    const Case cases[] = {
        {100, 2, 2, "100", "10"},   {7, 2, -1, " 7", " 7"},        {-5, 3, 3, " -5", " -5"},
        {699, 3, -1, "699", "699"}, {12345, 3, 3, "12345", "123"}, {5, 4, 2, "   5", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatted);
        Screen number(80, 20), expected(80, 20);
        gfx::TextNumber(number.dc, 3, 2, c.value, c.width, c.count);
        // The buffer keeps the uncut text whatever the count. It is shared by the helpers, so it
        // has to be read before another call composes into it.
        EXPECT_STREQ(gfx::textBuffer, c.formatted.c_str());
        expected.dc.TextOut(3, 2, c.shown);
        EXPECT_TRUE(SamePixels(number.surface, expected.surface));
    }
}

TEST(GfxTest, ComposedTextGoesThroughTheBufferOfAtMost79Characters) {
    // Longer than the limit, so the text must be cut: 79 characters are kept and drawn, and the
    // other 21 are dropped.
    const std::string longText(100, '7');
    Screen composed(700, 20), expected(700, 20);
    gfx::TextComposed(composed.dc, 0, 0, longText);
    EXPECT_EQ(std::strlen(gfx::textBuffer), 79u);
    expected.dc.TextOut(0, 0, longText.substr(0, 79));
    EXPECT_TRUE(SamePixels(composed.surface, expected.surface));

    Screen cut(200, 20), shorter(200, 20);
    // The count shortens the drawing alone: the percent sign is not painted, yet it is still in
    // the buffer.
    gfx::TextComposed(cut.dc, 1, 1, "100.00%", 6);
    shorter.dc.TextOut(1, 1, "100.00");
    EXPECT_TRUE(SamePixels(cut.surface, shorter.surface));
    EXPECT_STREQ(gfx::textBuffer, "100.00%");

    Screen fixed(200, 20), direct(200, 20);
    gfx::TextFixed(fixed.dc, 4, 3, "Freq=");
    direct.dc.TextOut(4, 3, "Freq=", 5);
    EXPECT_TRUE(SamePixels(fixed.surface, direct.surface));
}

TEST(GfxTest, PaddingHelpers) {
    EXPECT_EQ(gfx::RightAligned(7, 2), " 7");
    EXPECT_EQ(gfx::RightAligned(44, 2), "44");
    // Padding never cuts: a text longer than its width comes back whole, as 100 here and "Times"
    // below. A minus sign takes up one place of the width.
    EXPECT_EQ(gfx::RightAligned(100, 2), "100");
    EXPECT_EQ(gfx::RightAligned(-3, 3), " -3");
    EXPECT_EQ(gfx::RightAligned(0, 0), "0");
    EXPECT_EQ(gfx::PadRight("Time", 6), "Time  ");
    EXPECT_EQ(gfx::PadRight("Times", 3), "Times");
}

TEST(GfxTest, NumberLabelsStandTensAboveUnitsUnderTheirBars) {
    auto colourOf = [](int n, int highlighted) {
        return n == highlighted ? color::yellow : color::maroon;
    };
    Screen labels(640, 400), expected(640, 400);
    gfx::DrawNumberLabels(labels.dc, colourOf, 7);
    for (int n = 1; n <= 44; ++n) {
        // Numbers below 10 get a blank in the tens place, so each label has two characters and
        // both substr calls find one.
        const std::string two = gfx::RightAligned(n, 2);
        expected.dc.SetTextColor(colourOf(n, 7));
        expected.dc.TextOut(13 * n + 40, 363, two.substr(0, 1));
        expected.dc.TextOut(13 * n + 40, 376, two.substr(1, 1));
    }
    EXPECT_TRUE(SamePixels(labels.surface, expected.surface));
    // The highlighted 7 is yellow under its bar at x = 13 * 7 + 44; the tens place above is blank.
    bool yellow = false;
    for (int y = 376; y < 392; ++y)
        for (int x = 131; x < 138; ++x) yellow |= labels.surface.GetPixel(x, y) == color::yellow;
    EXPECT_TRUE(yellow);
    // Stops at row 376, where the units line begins and yellow is expected. The blank tens
    // character must leave plain grey.
    for (int y = 363; y < 376; ++y)
        for (int x = 131; x < 138; ++x) EXPECT_EQ(labels.surface.GetPixel(x, y), color::lightGrey);
}
