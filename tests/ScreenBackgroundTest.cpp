// Which screens the desktop erases before their paint: every screen painted both ways, with the
// erase and without it, over a client area filled with a colour no screen uses.
#include <cstdint>
#include <vector>

#include "AppHarness.h"
#include "app/ScreenTable.h"

namespace sortaval {
namespace {

constexpr plat::Color kPoison = 0x123456;

// The framebuffer after a full repaint of window over a poisoned client area, erased first
// or not.
std::vector<std::uint32_t> RepaintOverPoison(testing::AppHarness& h, plat::Window& window,
                                             bool skipErase) {
    const std::uint32_t style = window.StyleBits();
    window.SetStyle(skipErase ? style | plat::kOpaquePaint : style & ~plat::kOpaquePaint);
    window.BackingSurface().Fill(window.ClientRectInSurface(), kPoison);
    window.InvalidateAll(plat::Erase::Yes);
    h.desktop.ProcessPending();
    window.SetStyle(style);
    const plat::Surface& frame = h.desktop.Framebuffer();
    return {frame.Data(), frame.Data() + static_cast<std::size_t>(frame.Width()) * frame.Height()};
}

std::vector<std::uint32_t> Frame(const testing::AppHarness& h) {
    const plat::Surface& frame = h.desktop.Framebuffer();
    return {frame.Data(), frame.Data() + static_cast<std::size_t>(frame.Width()) * frame.Height()};
}

// A screen is left unerased exactly when its paint covers the whole client area: then both
// ways give the same pixels, and those of the screen as it opened.
TEST(ScreenBackground, ErasedExactlyWhereThePaintDoesNotCoverTheClientArea) {
    for (int number = kStartScreen; number <= kDrawEntryScreen; ++number) {
        const ScreenRow& row = Screen(number);
        testing::AppHarness h;
        if (number != kStartScreen) {
            if (row.owner != kStartScreen) {
                ASSERT_TRUE(h.Press(Screen(row.owner).opener)) << row.caption;
            }
            ASSERT_TRUE(h.Press(row.opener)) << row.caption;
        }
        plat::Window* window = h.Front();
        ASSERT_EQ(window->Text(), row.caption);
        const bool painted = row.background == Background::Painted;
        EXPECT_EQ(window->HasStyle(plat::kOpaquePaint), painted) << row.caption;

        const std::vector<std::uint32_t> opened = Frame(h);
        const std::vector<std::uint32_t> erased = RepaintOverPoison(h, *window, false);
        const std::vector<std::uint32_t> unerased = RepaintOverPoison(h, *window, true);
        EXPECT_TRUE(erased == opened) << row.caption;
        EXPECT_EQ(unerased == erased, painted) << row.caption;
    }
}

}  // namespace
}  // namespace sortaval
