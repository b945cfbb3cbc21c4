// The pixel surfaces everything paints into (platform/gdi/Surface.h): the colours kept and
// reported, clipped fills and copies, and a surface over given memory and its own copy.
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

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

// A surface over someone else's memory draws into it, rows stride pixels apart, and leaves
// the pixels between the rows alone; a copy of it has pixels of its own.
TEST(SurfaceTest, ASurfaceOverMemoryDrawsIntoItAndItsCopyOwnsItsPixels) {
    std::vector<std::uint32_t> memory(10 * 4, 0xABCDEFu);
    Surface over = Surface::Over(memory.data(), 8, 4, 10);
    over.Fill({0, 0, 8, 4}, kPaper);
    over.Fill({1, 1, 3, 2}, kInk);
    EXPECT_TRUE(PaintedExactly(over, {1, 1, 3, 2}));
    EXPECT_EQ(memory[10 + 1], Surface::ToPixel(kInk));
    EXPECT_EQ(memory[8], 0xABCDEFu);  // between the rows
    EXPECT_EQ(memory[10 * 3 + 9], 0xABCDEFu);

    Surface copy = over;
    copy.Fill({0, 0, 8, 4}, kInk);
    EXPECT_TRUE(PaintedExactly(over, {1, 1, 3, 2}));
    Surface moved = std::move(over);
    moved.Fill({0, 3, 8, 4}, kInk);
    EXPECT_EQ(memory[10 * 3], Surface::ToPixel(kInk));
}
