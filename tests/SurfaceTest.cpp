#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

using plat::Color;
using plat::Rect;
using plat::Surface;

namespace {

constexpr Color kPaper = 0xFFFFFF;
constexpr Color kInk = 0x0000FF;

::testing::AssertionResult PaintedExactly(const Surface& s, Rect r) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != (r.Contains({x, y}) ? kInk : kPaper))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(SurfaceTest, StoresHostPixelsAndReportsWindowSystemColours) {
    Surface s(2, 1, 0x563412);
    EXPECT_EQ(s.Row(0)[0], 0x123456u);  // 0x00RRGGBB
    EXPECT_EQ(s.GetPixel(1, 0), 0x563412u);
    EXPECT_EQ(Surface::ToColor(Surface::ToPixel(0xABCDEF)), 0xABCDEFu);
}

TEST(SurfaceTest, FillAndBlitAreClipped) {
    Surface s(8, 6, kPaper);
    s.Fill({-3, 4, 20, 9}, kInk);
    EXPECT_TRUE(PaintedExactly(s, {0, 4, 8, 6}));
    EXPECT_EQ(s.GetPixel(8, 0), 0xFFFFFFFFu);
    s.SetPixel(-1, 0, kInk);  // ignored
    Surface part(8, 6, kPaper);
    part.Fill({2, 1, 5, 3}, kInk);
    EXPECT_TRUE(PaintedExactly(part, {2, 1, 5, 3}));

    Surface scrolled(8, 6, kPaper);
    scrolled.Fill({0, 0, 8, 1}, kInk);
    scrolled.Blit(scrolled, {0, 0, 8, 5}, 0, 1);  // onto itself, downwards
    EXPECT_TRUE(PaintedExactly(scrolled, {0, 0, 8, 2}));

    Surface from(4, 4, kInk);
    Surface to(8, 6, kPaper);
    to.Blit(from, {-2, -2, 4, 4}, 1, 1);  // the part outside the source is skipped
    EXPECT_TRUE(PaintedExactly(to, {3, 3, 7, 6}));
}
