// The host's scaled copies of the frame and the placement of its window, without SDL.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/ScaledCopy.h"
#include "host/WindowPlacement.h"
#include "platform/gdi/Surface.h"

namespace sortaval {
namespace {

using plat::Point;
using plat::Rect;

// Each fast path (a row copy at 1, the streamed and the plain widening at 2, the widening at 3
// and 4, the mapped copy of another layout) against the plain rule: the target pixel (x, y)
// shows frame pixel ((x - ox) / f, (y - oy) / f) inside the copied rectangle, and every other
// target pixel keeps what it had.
TEST(ScaledCopy, EveryScaleAndPathShowsEachPixelAsASquareAndTouchesNothingElse) {
    plat::Surface frame(640, 480);
    std::mt19937 rng(7);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) frame.Row(y)[x] = rng() & 0xFFFFFF;
    struct Case {
        int scale;
        Rect r;
        Point offset;
        int pitchPad;  // pixels beyond the row
        bool sameLayout;
    };
    const Case cases[] = {
        {1, {0, 0, 640, 480}, {0, 0}, 0, true},     {1, {3, 5, 17, 9}, {80, 60}, 24, true},
        {2, {216, 434, 424, 474}, {0, 0}, 0, true},  // a button, streamed
        {2, {1, 1, 6, 3}, {0, 0}, 0, true},          // starts off 16 bytes, streamed
        {2, {0, 0, 640, 480}, {0, 0}, 0, true},      // too large to stream
        {2, {10, 10, 20, 20}, {4, 2}, 2, true},      // pitch not a multiple of 16
        {2, {10, 10, 30, 14}, {1, 0}, 0, true},      // rows 4 bytes off
        {3, {4, 42, 638, 433}, {0, 0}, 0, true},    {4, {600, 440, 640, 480}, {40, 20}, 8, true},
        {3, {5, 7, 11, 13}, {3, 3}, 1, false},
    };
    for (const Case& c : cases) {
        const int f = c.scale;
        const int width = c.offset.x * 2 + 640 * f + c.pitchPad;
        const int height = c.offset.y * 2 + 480 * f;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height + 4, 0xABCDEF);
        // 16-byte aligned rows where the case wants them.
        std::uint32_t* base = pixels.data();
        while (reinterpret_cast<std::uintptr_t>(base) % 16 != 0) ++base;
        PixelTarget target;
        target.pixels = reinterpret_cast<std::uint8_t*>(base);
        target.pitch = width * 4;
        target.sameLayout = c.sameLayout;
        target.map = [](std::uint32_t p, const void*) { return p ^ 0xFF000000u; };
        CopyScaled(frame, c.r, f, c.offset, target);
        const Rect copied = Rect::FromSize(c.offset.x + c.r.left * f, c.offset.y + c.r.top * f,
                                           c.r.Width() * f, c.r.Height() * f);
        int wrong = 0;
        for (int y = 0; y < height && wrong < 5; ++y) {
            for (int x = 0; x < width && wrong < 5; ++x) {
                const std::uint32_t got = base[static_cast<std::size_t>(y) * width + x];
                std::uint32_t want = 0xABCDEF;
                if (copied.Contains({x, y})) {
                    want = frame.Row((y - c.offset.y) / f)[(x - c.offset.x) / f];
                    if (!c.sameLayout) want ^= 0xFF000000u;
                }
                if (got != want) {
                    ++wrong;
                    ADD_FAILURE() << "scale " << f << " rect " << c.r.left << "," << c.r.top
                                  << " at (" << x << ", " << y << "): " << std::hex << got
                                  << " for " << want;
                }
            }
        }
    }
}

TEST(WindowPlacement, TheLargestScaleLeavesRoomForTheCaption) {
    EXPECT_EQ(LargestScaleIn(1280, 1024), 2);
    EXPECT_EQ(LargestScaleIn(1280, 991), 1) << "two pictures high but no caption above";
    EXPECT_EQ(LargestScaleIn(1279, 2000), 1);
    EXPECT_EQ(LargestScaleIn(2560, 1440 + 32), 3);
    EXPECT_EQ(LargestScaleIn(320, 200), 1) << "at least 1";
}

TEST(WindowPlacement, AWindowLiesOnOneDisplayOnlyWhollyWithinIt) {
    const std::vector<Rect> displays{Rect::FromSize(0, 0, 1920, 1080),
                                     Rect::FromSize(1920, 0, 1280, 1024)};
    EXPECT_TRUE(OnOneDisplay(Rect::FromSize(0, 0, 640, 480), displays));
    EXPECT_TRUE(OnOneDisplay(Rect::FromSize(1920 + 640, 1024 - 480, 640, 480), displays));
    EXPECT_FALSE(OnOneDisplay(Rect::FromSize(1600, 100, 640, 480), displays)) << "across both";
    EXPECT_FALSE(OnOneDisplay(Rect::FromSize(1920, 600, 640, 480), displays)) << "below one";
    EXPECT_FALSE(OnOneDisplay(Rect::FromSize(-1, 0, 640, 480), displays));
    EXPECT_FALSE(OnOneDisplay(Rect::FromSize(0, 0, 640, 480), {}));
}

TEST(WindowPlacement, TheFullScreenShowsTheLargestScaleThatFitsCentred) {
    struct Case {
        int width, height, windowScale;
        Target target;
        int scale;
        Point offset;
    } const cases[] = {
        {640, 480, 1, Target::Window, 1, {0, 0}},
        {1280, 960, 2, Target::Window, 2, {0, 0}},
        {1920, 1080, 1, Target::FullScreen, 2, {320, 60}},
        {1920, 1080, 3, Target::FullScreen, 2, {320, 60}},
        {1366, 768, 1, Target::FullScreen, 1, {363, 144}},
        {2560, 1440, 1, Target::FullScreen, 3, {320, 0}},
        {600, 400, 1, Target::FullScreen, 1, {0, 0}},  // smaller than the picture: at the corner
        {1300, 1000, 2, Target::Window, 2, {10, 20}},  // a window larger than asked for
    };
    for (const Case& c : cases) {
        const PictureLayout got = LayoutPicture(c.width, c.height, c.windowScale, c.target);
        EXPECT_EQ(got.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(got.offset, c.offset) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace sortaval
