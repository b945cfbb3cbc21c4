// The painter (platform/gdi/DeviceContext.h), pixel by pixel: lines and pens, rectangles,
// clipping and origin, text against its glyph bits, and bitmap copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenProbe.h"
#include "platform/gdi/DeviceContext.h"

using plat::Bitmap;
using plat::Brush;
using plat::Color;
using plat::DeviceContext;
using plat::Pen;
using plat::PenStyle;
using plat::Point;
using plat::Rect;
using plat::Surface;
using sortaval::testing::SamePixels;

namespace {

// Colours keep red in the low byte: the bitmap test finds 0x123456 stored as the 0x00RRGGBB value
// 0x563412, so kInk is pure red.
constexpr Color kPaper = 0xFFFFFF;
constexpr Color kInk = 0x0000FF;

// Every pixel of s that is not paper.
std::vector<Point> Painted(const Surface& s, Color paper = kPaper) {
    std::vector<Point> points;
    // Rows are scanned outermost, so the points come out sorted by y, then x, whatever direction a
    // line was drawn in. Tests that compare this vector with a list must write the list in the
    // same order.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != paper) points.push_back({x, y});
    return points;
}

// True when s holds exactly the pixels of r in c on paper.
::testing::AssertionResult PaintedExactly(const Surface& s, Rect r, Color c = kInk) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // Right and bottom are exclusive: {3, 5, 10, 6} holds x 3..9 on row 5 alone. An empty
            // rectangle contains no pixel, so passing one demands an entirely blank surface.
            const Color want = r.Contains({x, y}) ? c : kPaper;
            if (s.GetPixel(x, y) != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << s.GetPixel(x, y)
                       << ", expected " << want;
        }
    return ::testing::AssertionSuccess();
}

// s with every painted pixel grown into the w x w square a pen of width w covers.
Surface Dilated(const Surface& s, int w) {
    Surface out(s.Width(), s.Height(), kPaper);
    // The square starts w/2 before the point, rounded down: width 3 covers p-1..p+1, while the
    // even width 4 covers p-2..p+1, one pixel more on the left and top.
    for (Point p : Painted(s)) out.Fill(Rect::FromSize(p.x - w / 2, p.y - w / 2, w, w), kInk);
    return out;
}

// A paper-white surface with a painter on it. The origin is the surface pixel where client (0, 0)
// lies, so {0, -340} brings client row 355 to surface row 15. Tests draw through dc and read the
// result from surface.
struct Canvas {
    explicit Canvas(int w = 40, int h = 40, Point origin = {})
        : surface(w, h, kPaper), dc(surface, origin, surface.Bounds()) {}
    void Line(int x0, int y0, int x1, int y1, int width = 1, PenStyle style = PenStyle::Solid) {
        // Selecting here replaces any pen a test chose earlier, and the colour is fixed to kInk,
        // which Painted and PaintedExactly rely on to tell line from paper.
        dc.SelectPen({style, width, kInk});
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    }
    // Must stay declared before dc: members are initialised in declaration order, and dc is built
    // from this surface and its bounds.
    Surface surface;
    DeviceContext dc;
};

}  // namespace

TEST(DeviceContextTest, LinesLeaveTheirEndPointUnpainted) {
    struct Case {
        Point from, to;
        Rect painted;
    };
    // The painted rectangle holds the start point and stops one pixel short of the end, so a line
    // drawn backwards covers a range shifted by one pixel.
    const Case cases[] = {
        {{3, 5}, {10, 5}, {3, 5, 10, 6}},  // a..b-1
        {{10, 5}, {3, 5}, {4, 5, 11, 6}},  // backwards: b+1..a
        {{7, 2}, {7, 12}, {7, 2, 8, 12}},
        {{7, 12}, {7, 2}, {7, 3, 8, 13}},
        {{4, 4}, {5, 4}, {4, 4, 5, 5}},  // one pixel
        {{4, 4}, {4, 4}, {}},            // nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to ("
                                          << c.to.x << ", " << c.to.y << ")");
        Canvas canvas;
        canvas.Line(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_TRUE(PaintedExactly(canvas.surface, c.painted));
        // The position moves to the end point although that pixel stays unpainted, and also when
        // the line has no length. The next LineTo starts there and paints it, which is how joined
        // segments avoid a gap.
        EXPECT_EQ(canvas.dc.CurrentPosition(), c.to);
    }
}

TEST(DeviceContextTest, WidePensAreCentredOnTheLine) {
    // Width w covers w pixels across the line starting w/2 before it.
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(::testing::Message() << "width " << w);
        // For width 3, lo is 1: the thin line paints x 10..19 on row 20, and the wide one x 9..20
        // on rows 19..21, which is {9, 19, 21, 22}. The pen thus widens the ends as well as the
        // sides.
        const int lo = w / 2;
        Canvas horizontal;
        horizontal.Line(10, 20, 20, 20, w);
        EXPECT_TRUE(
            PaintedExactly(horizontal.surface, {10 - lo, 20 - lo, 19 - lo + w, 20 - lo + w}));
        Canvas vertical;
        vertical.Line(20, 10, 20, 20, w);
        EXPECT_TRUE(PaintedExactly(vertical.surface, {20 - lo, 10 - lo, 20 - lo + w, 19 - lo + w}));
    }
}

TEST(DeviceContextTest, BarsOfAChartCoverTheirBaseDot) {
    // Client row 355 lies at surface row 15.
    Canvas stub(20, 40, {0, -340});
    // Only the point (5, 355) is on this line, and its 3 x 3 square covers client rows 354..356,
    // which are surface rows 14..16.
    stub.Line(5, 355, 5, 356, 3);
    EXPECT_TRUE(PaintedExactly(stub.surface, {4, 354 - 340, 7, 357 - 340}));

    Canvas bar(20, 40, {0, -340});
    // Going up, the points are rows 355 down to 346, and their squares reach from 345 to 356. The
    // bottom edge is the same as the stub's, so a bar hides its base dot completely.
    bar.Line(5, 355, 5, 345, 3);
    EXPECT_TRUE(PaintedExactly(bar.surface, {4, 345 - 340, 7, 357 - 340}));
}

TEST(DeviceContextTest, DottedLinesAlternateFromTheFirstPixelAndStayThin) {
    Canvas forward;
    // Width 3 is ignored for a dotted pen: the expected points lie on row 5 alone.
    forward.Line(2, 5, 12, 5, 3, PenStyle::Dot);
    Canvas backward;
    backward.Line(12, 7, 2, 7, 1, PenStyle::Dot);
    Canvas down;
    down.Line(9, 20, 9, 27, 1, PenStyle::Dot);
    Canvas slanted;
    slanted.Line(0, 30, 6, 36, 1, PenStyle::Dot);
    std::vector<Point> f, b, d, s;
    for (int x = 2; x < 12; x += 2) f.push_back({x, 5});
    // The dots count from the starting pixel 12, giving 12, 10, 8, 6 and 4, with the end 2 left
    // out. They are listed ascending because Painted reports them left to right.
    for (int x = 4; x <= 12; x += 2) b.push_back({x, 7});
    for (int y = 20; y < 27; y += 2) d.push_back({9, y});
    // On a slope the dots alternate by step, not by distance: (0, 30), (2, 32) and (4, 34).
    for (int i = 0; i < 6; i += 2) s.push_back({i, 30 + i});
    EXPECT_EQ(Painted(forward.surface), f);
    EXPECT_EQ(Painted(backward.surface), b);
    EXPECT_EQ(Painted(down.surface), d);
    EXPECT_EQ(Painted(slanted.surface), s);
}

TEST(DeviceContextTest, DiagonalLinesPaintOnePixelPerStepOfTheLongerAxis) {
    Canvas steep;
    steep.Line(0, 0, 5, 5);
    EXPECT_EQ(Painted(steep.surface), (std::vector<Point>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    Canvas shallow;
    shallow.Line(0, 10, 20, 16);
    const std::vector<Point> points = Painted(shallow.surface);
    // The line spans 20 columns and 6 rows, so x is the longer axis and sets the count. The checks
    // below need one pixel per column, so a wrong count ends the test here.
    ASSERT_EQ(points.size(), 20u);
    // A column that received no pixel keeps -1, which is far from the ideal row and fails the
    // comparison below.
    std::vector<int> rowOfColumn(20, -1);
    for (Point p : points) rowOfColumn[p.x] = p.y;
    for (int x = 0; x < 20; ++x) {
        // Half a pixel of tolerance accepts either rounding of a tie: at column 5 the ideal row is
        // 11.5, so 11 and 12 both pass.
        EXPECT_NEAR(rowOfColumn[x], 10 + x * 6.0 / 20, 0.5) << "column " << x;
        if (x > 0) {
            EXPECT_GE(rowOfColumn[x], rowOfColumn[x - 1]);
        }
    }
}

TEST(DeviceContextTest, WideDiagonalsStampASquareOnEveryPointOfTheThinLine) {
    // Flat, steep and exactly diagonal slopes, one segment in both directions, and single steps.
    // The widest squares still fit in the 40 x 40 canvas, so clipping plays no part in the
    // comparison.
    const Point segments[][2] = {
        {{5, 5}, {30, 12}},   {{30, 12}, {5, 5}}, {{10, 30}, {11, 24}},  // a trend-graph step
        {{10, 30}, {11, 31}}, {{3, 35}, {35, 3}}, {{20, 2}, {14, 37}},  {{6, 6}, {16, 16}},
    };
    for (const auto& seg : segments) {
        for (int w = 2; w <= 5; ++w) {
            SCOPED_TRACE(::testing::Message() << "(" << seg[0].x << ", " << seg[0].y << ") to ("
                                              << seg[1].x << ", " << seg[1].y << ") width " << w);
            // Fresh canvases for each width, since paint from a wider pen would otherwise hide
            // missing pixels.
            Canvas thin, wide;
            thin.Line(seg[0].x, seg[0].y, seg[1].x, seg[1].y, 1);
            wide.Line(seg[0].x, seg[0].y, seg[1].x, seg[1].y, w);
            // The thin line serves as the reference, so a wide line must pick the same rounded
            // points as a line of width 1 and not merely cover a similar band.
            EXPECT_TRUE(SamePixels(wide.surface, Dilated(thin.surface, w)));
        }
    }
}

TEST(DeviceContextTest, PolylineJoinsSegmentsAndLeavesItsLastPointUnpainted) {
    const Point walk[] = {{2, 20}, {3, 21}, {4, 15}, {5, 16}, {12, 16}, {12, 30}};
    Canvas poly, lines;
    poly.dc.SelectPen({PenStyle::Solid, 4, kInk});
    // The count has to match the length of walk, and so does the bound of the LineTo loop below.
    poly.dc.Polyline(walk, 6);
    lines.dc.SelectPen({PenStyle::Solid, 4, kInk});
    lines.dc.MoveTo(walk[0].x, walk[0].y);
    for (int i = 1; i < 6; ++i) lines.dc.LineTo(walk[i].x, walk[i].y);
    EXPECT_TRUE(SamePixels(poly.surface, lines.surface));
    // The last painted point is (12, 29), whose width 4 square covers rows 27..30. Row 31 would be
    // reached only by a square on (12, 30), so paper here proves that the end point was left out.
    EXPECT_EQ(poly.surface.GetPixel(12, 31), kPaper);  // below the last point's square
    EXPECT_EQ(poly.surface.GetPixel(12, 28), kInk);
}

TEST(DeviceContextTest, NullPenPaintsNoLine) {
    Canvas canvas;
    // The Null style decides alone; the width of 3 and the ink colour have no effect.
    canvas.Line(1, 1, 30, 20, 3, PenStyle::Null);
    EXPECT_TRUE(Painted(canvas.surface).empty());
}

// A picture drawn through a small clip must equal the same picture drawn on a large surface
// and cut out: clipping neither loses nor adds pixels.
TEST(DeviceContextTest, ClippingCutsTheSamePixelsAsALargerSurface) {
    struct Case {
        Point from, to;
        int width;
    };
    // Lines that enter from outside, cross the whole window, or touch only a corner. The case from
    // -30000 to 30000 has spans of 60000 both ways, whose product of 3.6 billion exceeds a signed
    // 32-bit integer.
    const Case cases[] = {
        {{597 - 590, -64}, {629 - 590, 161 - 150}, 3},  // a regression line from above the window
        {{-5, 3}, {50, 3}, 1},
        {{-5, 8}, {50, 8}, 4},
        {{20, -10}, {20, 60}, 5},
        {{-20, 45}, {45, -20}, 2},
        {{-30000, -30000}, {30000, 30000}, 3},
        {{39, 39}, {80, 100}, 3},
        {{-8, 20}, {60, 22}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to ("
                                          << c.to.x << ", " << c.to.y << ")");
        Canvas small;
        small.Line(c.from.x, c.from.y, c.to.x, c.to.y, c.width);
        // Client (0, 0) lies at surface (100, 100), leaving 100 pixels of room on every side, so
        // the window's own 40 x 40 pixels are far from the surface edges.
        Canvas large(240, 240, {100, 100});
        large.Line(c.from.x, c.from.y, c.to.x, c.to.y, c.width);
        Surface cut(40, 40, kPaper);
        cut.Blit(large.surface, {100, 100, 140, 140}, 0, 0);
        EXPECT_TRUE(SamePixels(small.surface, cut));

        // The second half narrows the clip inside the surface. Its reference is the small picture
        // just compared with the large one, of which only columns 10..24 and rows 12..29 are
        // copied.
        Canvas clipped;
        clipped.dc.IntersectClip({10, 12, 25, 30});
        clipped.Line(c.from.x, c.from.y, c.to.x, c.to.y, c.width);
        Surface window(40, 40, kPaper);
        window.Blit(small.surface, {10, 12, 25, 30}, 10, 12);
        EXPECT_TRUE(SamePixels(clipped.surface, window));
    }
}

TEST(DeviceContextTest, OriginAndClipAreInSurfacePixels) {
    Surface s(30, 30, kPaper);
    DeviceContext dc(s, {5, 7}, {6, 8, 20, 25});
    // The constructor takes the clip in surface pixels, while ClientClip subtracts the origin: 6 -
    // 5, 8 - 7, 20 - 5 and 25 - 7.
    EXPECT_EQ(dc.ClientClip(), (Rect{1, 1, 15, 18}));
    dc.FillRect({-10, -10, 100, 100}, kInk);
    EXPECT_TRUE(PaintedExactly(s, {6, 8, 20, 25}));
    EXPECT_EQ(dc.GetPixel(1, 1), kInk);
    // Client (0, 0) is surface pixel (5, 7), which exists but lies outside the clip. The value
    // returned has its top byte set, so it equals no colour of the 0x00BBGGRR form.
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFFFFFFFFu);  // outside the clip

    // A clip larger than the surface is cut to its bounds on construction.
    DeviceContext beyond(s, {0, 0}, {-5, -5, 100, 100});
    EXPECT_EQ(beyond.Clip(), s.Bounds());
}

TEST(DeviceContextTest, RectangleBordersWithThePenAndFillsInsideWithoutRightAndBottomEdge) {
    Canvas canvas;
    canvas.dc.SelectPen({PenStyle::Solid, 1, 0x000000});
    canvas.dc.SelectBrush({0x00FF00, false});
    canvas.dc.Rectangle(2, 3, 8, 9);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            Color want = kPaper;
            // Corners (2, 3) and (8, 9) cover x 2..7 and y 3..8: right and bottom are exclusive,
            // and the border is painted inside that box. The scan runs to 11 so that paint beyond
            // it is noticed.
            if (x >= 2 && x <= 7 && y >= 3 && y <= 8)
                want = (x == 2 || x == 7 || y == 3 || y == 8) ? 0x000000 : 0x00FF00;
            EXPECT_EQ(canvas.surface.GetPixel(x, y), want) << x << ", " << y;
        }
}

TEST(DeviceContextTest, OnePixelWideRectangleIsOneColumn) {
    // The marks of the patterns picture: (3c + 5, y) to (3c + 6, y + 6).
    Canvas canvas;
    canvas.dc.SelectPen({PenStyle::Solid, 1, kInk});
    canvas.dc.SelectBrush({0xC0C0C0, false});
    // Left and right border fall on the same column 11, which leaves no interior: the grey brush
    // must not show. Rows 4..9 are painted.
    canvas.dc.Rectangle(11, 4, 12, 10);
    EXPECT_TRUE(PaintedExactly(canvas.surface, {11, 4, 12, 10}));
}

TEST(DeviceContextTest, WideRectangleBorderIsCentredOnTheEdgePixels) {
    for (int w = 2; w <= 5; ++w) {
        SCOPED_TRACE(::testing::Message() << "width " << w);
        Canvas canvas;
        canvas.dc.SelectPen({PenStyle::Solid, w, kInk});
        canvas.dc.SelectBrush({0x00FF00, false});
        canvas.dc.Rectangle(10, 10, 30, 26);
        const int lo = w / 2;
        // The edge pixels are columns 10 and 29 and rows 10 and 25. For width 3 the border columns
        // are 9..11 and 28..30, giving outer {9, 9, 31, 27} and inner {12, 12, 28, 24}.
        const Rect outer{10 - lo, 10 - lo, 29 - lo + w, 25 - lo + w};
        const Rect inner{10 - lo + w, 10 - lo + w, 29 - lo, 25 - lo};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Inner lies within outer, so it has to be tested first.
                const Color want = inner.Contains({x, y})   ? 0x00FF00
                                   : outer.Contains({x, y}) ? kInk
                                                            : kPaper;
                ASSERT_EQ(canvas.surface.GetPixel(x, y), want) << x << ", " << y;
            }
    }
}

TEST(DeviceContextTest, RectangleWithoutPenOrBrush) {
    Canvas noPen;
    noPen.dc.SelectPen({PenStyle::Null, 1, 0});
    noPen.dc.SelectBrush({kInk, false});
    // Sorted, the corners give x 2..7 and y 4..8. With no border to paint, the brush fills the
    // whole box, still without its right and bottom edge.
    noPen.dc.Rectangle(8, 4, 2, 9);  // corners in any order
    EXPECT_TRUE(PaintedExactly(noPen.surface, {2, 4, 8, 9}));

    Canvas hollow;
    hollow.surface.Fill({0, 0, 40, 40}, 0x00FF00);
    hollow.dc.SelectPen({PenStyle::Solid, 1, kInk});
    // The second field makes the brush hollow, so the green already on the surface must survive
    // inside the border, whatever colour the brush carries.
    hollow.dc.SelectBrush({0, true});
    hollow.dc.Rectangle(2, 2, 10, 10);
    EXPECT_EQ(hollow.surface.GetPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(hollow.surface.GetPixel(9, 5), kInk);
    EXPECT_EQ(hollow.surface.GetPixel(10, 5), 0x00FF00u);
}

TEST(DeviceContextTest, RectangleIsClippedAtNegativeCoordinates) {
    Canvas canvas;
    canvas.dc.SelectPen({PenStyle::Solid, 3, kInk});
    canvas.dc.SelectBrush({0x00FF00, false});
    // The right edge pixel is column 4, so the width 3 border covers 3..5 and column 6 stays
    // paper. The left and top borders end at -9, which makes (0, 0) interior.
    canvas.dc.Rectangle(-10, -10, 5, 60);
    EXPECT_EQ(canvas.surface.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(canvas.surface.GetPixel(3, 20), kInk);
    EXPECT_EQ(canvas.surface.GetPixel(5, 20), kInk);
    EXPECT_EQ(canvas.surface.GetPixel(6, 20), kPaper);
}

TEST(DeviceContextTest, TextIsOpaqueOverEveryCellAndCountDecidesWhatIsDrawn) {
    const plat::Font& font = plat::Font::System();
    Canvas canvas(120, 30);
    // Green is neither the text nor the background colour, so pixels outside the cell show whether
    // anything ran over.
    canvas.surface.Fill({0, 0, 120, 30}, 0x00FF00);
    canvas.dc.SetBkColor(0xC0C0C0);
    canvas.dc.SetTextColor(0x7F0000);
    canvas.dc.TextOut(3, 4, "A 1j", 4);
    const Rect cell{3, 4, 3 + font.TextWidth("A 1j"), 4 + 16};
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const Color c = canvas.surface.GetPixel(x, y);
            if (!cell.Contains({x, y})) {
                ASSERT_EQ(c, 0x00FF00u) << x << ", " << y;
            } else {
                ASSERT_TRUE(c == 0xC0C0C0 || c == 0x7F0000) << x << ", " << y;
                ink += c == 0x7F0000;
            }
        }
    // Without this check a cell filled with background alone would pass the loop above.
    EXPECT_GT(ink, 20);

    struct Case {
        std::string_view text;
        int count;
        std::string_view same;
    };
    // A count below the length draws that many characters, one beyond it is cut to the length, and
    // zero or less must match drawing an empty text.
    const Case cases[] = {{"1234", 2, "12"}, {"12", 10, "12"}, {"12", 0, ""}, {"12", -3, ""}};
    for (const Case& c : cases) {
        Canvas a(120, 30), b(120, 30);
        a.dc.TextOut(5, 5, c.text, c.count);
        b.dc.TextOut(5, 5, c.same);
        EXPECT_TRUE(SamePixels(a.surface, b.surface)) << c.text << " count " << c.count;
    }
}

TEST(DeviceContextTest, TextIsClippedLikeAnyDrawing) {
    Canvas small(30, 10);
    // The first 9 columns and 6 rows of the text fall off the surface, leaving cell rows 6..15 on
    // its 10 rows.
    small.dc.TextOut(-9, -6, "Freq=100.00");
    Canvas large(130, 130, {50, 50});
    large.dc.TextOut(-9, -6, "Freq=100.00");
    Surface cut(30, 10, kPaper);
    cut.Blit(large.surface, {50, 50, 80, 60}, 0, 0);
    EXPECT_TRUE(SamePixels(small.surface, cut));

    // A clip rectangle that cuts glyphs on both sides and through the rows.
    for (int left = 0; left < 8; ++left) {
        Canvas whole(120, 30), clipped(120, 30);
        whole.dc.TextOut(3, 2, "Cor= -0.0905");
        // The 51 columns of the clip slide one pixel at a time over eight positions, so its edges
        // meet glyphs at different offsets. Rows 5..13 cut the cells, which fill rows 2..17, at
        // top and bottom.
        clipped.dc.IntersectClip({left + 10, 5, left + 61, 14});
        clipped.dc.TextOut(3, 2, "Cor= -0.0905");
        Surface window(120, 30, kPaper);
        window.Blit(whole.surface, {left + 10, 5, left + 61, 14}, left + 10, 5);
        EXPECT_TRUE(SamePixels(clipped.surface, window)) << "clip from " << left + 10;
    }
}

namespace {

// text written at (3, 2) of a surface whose client lies at (1, 0), within clip (surface
// pixels), in the colours given, against a rendering pixel by pixel from the glyph bits: the
// text's cells inside the clip, the rest of the surface untouched.
bool TextMatchesItsGlyphBits(const std::string& text, Rect clip, Color ink, Color paper) {
    const plat::Font& font = plat::Font::System();
    constexpr Color kOutside = 0x00FF00;
    const int width = font.TextWidth(text);
    // The text starts at surface column 4, so ten extra columns leave six untouched ones to its
    // right, where a store running too far would show.
    Surface surface(width + 10, 24, kOutside);
    DeviceContext dc(surface, {1, 0}, surface.Bounds());
    // IntersectClip takes client coordinates, so the surface clip is shifted back by the origin.
    dc.IntersectClip(clip.Offset(-1, 0));
    dc.SetBkColor(paper);
    dc.SetTextColor(ink);
    dc.TextOut(3, 2, text);
    Surface expected(width + 10, 24, kOutside);
    int pen = 4;
    for (char ch : text) {
        // Where char is signed, codes from 128 up are negative, and the cast turns them back into
        // 128..255.
        const plat::Glyph& glyph = font.GlyphOf(static_cast<unsigned char>(ch));
        for (int row = 0; row < font.Height(); ++row)
            for (int column = 0; column < glyph.advance; ++column) {
                // Bit 15 of a glyph row is the leftmost column, so column 3 is read from bit 12.
                const bool on = (glyph.rows[row] >> (15 - column)) & 1;
                if (clip.Contains({pen + column, 2 + row}))
                    expected.SetPixel(pen + column, 2 + row, on ? ink : paper);
            }
        pen += glyph.advance;
    }
    return SamePixels(surface, expected);
}

}  // namespace

// Every character of the font, in runs that put each one after every other width, cut by clip
// edges at every offset, and with clips wider than the text: whole cells are written with
// stores that run on into the next cell, and nothing may run on past the text or the clip.
TEST(DeviceContextTest, TextMatchesItsGlyphBitsForEveryCharacterAndClip) {
    const plat::Font& font = plat::Font::System();
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    // Runs of 29 start 23 apart and so overlap by 6, which also tests the neighbours at the seam
    // between two runs. The last run starts at 253 and has two characters.
    for (std::size_t first = 0; first < all.size(); first += 23) {
        const std::string text = all.substr(first, 29);
        const int width = font.TextWidth(text);
        for (int cut = -3; cut < 14; ++cut) {
            // Negative cuts make the clip wider than the text: -3 gives left 1 and right width +
            // 7. The remainder keeps the sign of cut, so the top varies from 0 to 7 and the bottom
            // from 18 to 22.
            const Rect clip{4 + cut, 3 + cut % 5, 4 + width - cut, 20 - cut % 3};
            ASSERT_TRUE(TextMatchesItsGlyphBits(text, clip, 0x7F0000, 0xC0C0C0))
                << "characters from " << first + 1 << ", cut " << cut;
        }
    }
}

// The pixels of each pair of colours come from a table kept for the pair; more pairs than are
// kept, five at a time with the same text colour, each used twice and in turn, must all give
// their own colours.
TEST(DeviceContextTest, TextInManyColourPairsKeepsEachPairsColours) {
    const std::string text = "Freq= 13.64% {Wij}";
    const Rect clip{0, 0, 1000, 100};
    for (int round = 0; round < 2; ++round)
        for (int pair = 0; pair < 40; ++pair) {
            // The division holds the text colour for five pairs while the background changes every
            // time: pair 6 has ink 0x010203 on paper 0xEDF3F9.
            const Color ink = static_cast<Color>(0x010203 * (pair / 5));
            const Color paper = static_cast<Color>(0xFFFFFF - 0x030201 * pair);
            ASSERT_TRUE(TextMatchesItsGlyphBits(text, clip, ink, paper))
                << "pair " << pair << ", round " << round;
        }
    // Two device contexts in different colours writing in turn.
    Surface surface(200, 40, kPaper);
    DeviceContext a(surface, {}, surface.Bounds());
    DeviceContext b(surface, {}, surface.Bounds());
    a.SetTextColor(0x0000FF);
    b.SetTextColor(0x00FF00);
    for (int i = 0; i < 20; ++i) {
        // A new background on each pass gives b a new pair, while a returns to the same pair after
        // every one of them.
        b.SetBkColor(static_cast<Color>(i));
        b.TextOut(0, 20, "0");
        a.TextOut(0, 0, "0");
    }
    Surface expected(200, 40, kPaper);
    DeviceContext c(expected, {}, expected.Bounds());
    c.SetTextColor(0x0000FF);
    // Drawn before SetBkColor, because a keeps its default background throughout. Text is opaque,
    // so only b's last background, 19, remains visible in its cell.
    c.TextOut(0, 0, "0");
    c.SetTextColor(0x00FF00);
    c.SetBkColor(19);
    c.TextOut(0, 20, "0");
    EXPECT_TRUE(SamePixels(surface, expected));
}

TEST(DeviceContextTest, BitBltCopiesTheBitmapInItsColoursClipped) {
    Bitmap bitmap{3, 2, {0x123456, 0x0000FF, 0xFF0000, 0x00FF00, 0x000000, 0xABCDEF}};
    Canvas canvas(6, 5);
    canvas.dc.BitBlt(1, 2, bitmap);
    EXPECT_EQ(canvas.surface.GetPixel(1, 2), 0x123456u);
    EXPECT_EQ(canvas.surface.Row(2)[1], 0x563412u);  // stored as 0x00RRGGBB
    EXPECT_EQ(canvas.surface.GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(canvas.surface.GetPixel(3, 3), 0xABCDEFu);
    EXPECT_EQ(canvas.dc.GetPixel(3, 3), 0xABCDEFu);
    // Six pixels differ from paper, so black is copied like any other colour.
    EXPECT_EQ(Painted(canvas.surface).size(), 6u);

    Canvas edge(6, 5);
    // Bitmap column 2 lands on x 0, and row 1 would land on row 5, below the surface. Only the
    // third colour of the first row remains.
    edge.dc.BitBlt(-2, 4, bitmap);
    EXPECT_EQ(Painted(edge.surface), (std::vector<Point>{{0, 4}}));
    EXPECT_EQ(edge.surface.GetPixel(0, 4), 0xFF0000u);
}
