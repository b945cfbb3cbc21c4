// The painter's plain values (platform/gdi/Geometry.h): half-open rectangles and the order of a
// colour's bytes.
#include "platform/gdi/Geometry.h"

#include <gtest/gtest.h>

using plat::Rect;

TEST(RectTest, IsHalfOpen) {
    const Rect r{2, 3, 5, 7};
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Height(), 4);
    EXPECT_TRUE(r.Contains({2, 3}));
    EXPECT_TRUE(r.Contains({4, 6}));
    EXPECT_FALSE(r.Contains({5, 3}));
    EXPECT_FALSE(r.Contains({4, 7}));
    EXPECT_EQ(Rect::FromSize(2, 3, 3, 4), r);
    EXPECT_TRUE((Rect{2, 3, 2, 7}).Empty());
    EXPECT_EQ(r.Intersect({5, 3, 9, 9}), Rect{});  // touching edges share no pixel
    EXPECT_EQ(r.Intersect({4, 0, 9, 4}), (Rect{4, 3, 5, 4}));
    // An empty operand is ignored; it does not pull the union towards its own corner.
    EXPECT_EQ(r.Union({}), r);
    EXPECT_EQ(r.Union({0, 0, 1, 1}), (Rect{0, 0, 5, 7}));
}

TEST(ColorTest, IsWrittenBlueHighRedLow) {
    EXPECT_EQ(plat::Rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(plat::RedOf(0x563412), 0x12);
    EXPECT_EQ(plat::BlueOf(0x563412), 0x56);
}
