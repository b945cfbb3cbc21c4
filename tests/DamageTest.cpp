// Only what changed is composed and presented: the damage the desktop keeps, what a press, a
// chart change and a new screen damage, and a random session shown the same with the damage
// alone as with the whole screen composed every time.
#include <functional>
#include <random>
#include <string_view>

#include "AppHarness.h"
#include "platform/user/Damage.h"
#include "resources/Ids.h"

namespace sortaval {
namespace {

using plat::InputEvent;
using plat::Point;
using plat::Rect;
using testing::AppHarness;

// Whatever is added, the region stays short, its rectangles do not overlap, and together they
// cover every pixel added (on a small grid, pixel by pixel).
TEST(DamageRegion, StaysShortDisjointAndCoversEverythingAdded) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        plat::DamageRegion region;
        region.SetBounds({0, 0, 64, 48});
        std::vector<bool> added(64 * 48, false);
        const int adds = 1 + static_cast<int>(rng() % 20);
        for (int i = 0; i < adds; ++i) {
            const int x = static_cast<int>(rng() % 70) - 3, y = static_cast<int>(rng() % 54) - 3;
            const Rect r =
                Rect::FromSize(x, y, static_cast<int>(rng() % 12), static_cast<int>(rng() % 12));
            region.Add(r);
            const Rect in = r.Intersect({0, 0, 64, 48});
            for (int py = in.top; py < in.bottom; ++py)
                for (int px = in.left; px < in.right; ++px) added[py * 64 + px] = true;
        }
        const auto rects = region.Rects();
        ASSERT_LE(rects.size(), static_cast<std::size_t>(plat::DamageRegion::kMaxRects));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_FALSE(rects[i].Empty());
            EXPECT_EQ(rects[i].Intersect({0, 0, 64, 48}), rects[i]);
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(rects[i].Intersect(rects[j]).Empty()) << "round " << round;
        }
        for (int py = 0; py < 48; ++py)
            for (int px = 0; px < 64; ++px) {
                if (!added[py * 64 + px]) continue;
                bool covered = false;
                for (const Rect& r : rects) covered = covered || r.Contains({px, py});
                ASSERT_TRUE(covered) << "round " << round << " pixel " << px << "," << py;
            }
    }
}

TEST(DamageRegion, KeepsApartWhatDoesNotOverlapAndMergesWhatDoes) {
    plat::DamageRegion region;
    region.Add({0, 0, 10, 10});
    region.Add({20, 0, 30, 10});
    EXPECT_EQ(region.Rects().size(), 2u);
    region.Add({5, 5, 25, 8});  // meets both
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (Rect{0, 0, 30, 10}));
    region.Add({2, 2, 4, 4});  // inside
    EXPECT_EQ(region.Rects().size(), 1u);
}

Rect OnScreen(plat::Window* control) {
    return control->WindowRect().Offset(control->Parent()->ClientOrigin());
}

Point Centre(Rect r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Inside(Rect inner, Rect outer) {
    return outer.Intersect(inner) == inner;
}

std::int64_t AreaOf(const std::vector<Rect>& rects) {
    std::int64_t area = 0;
    for (const Rect& r : rects) area += std::int64_t(r.Width()) * r.Height();
    return area;
}

// Opening a screen damages the whole screen; pressing a button no more than the button;
// releasing "Number UP" no more than the chart area and the button.
TEST(Damage, WhatAPressAChartChangeAndANewScreenDamage) {
    AppHarness h;
    ASSERT_TRUE(h.Press(1001));
    // The rectangles of a present never overlap, so their areas add up to the screen only if
    // they cover all of it.
    EXPECT_EQ(AreaOf(h.host.lastDamage), 640 * 480);

    plat::Window* screen = h.Front();
    plat::Window* up = screen->ChildWithId(idNumberUp);
    ASSERT_TRUE(up);
    const Rect button = OnScreen(up);
    const Point o = screen->ClientOrigin();
    const Rect chart = Rect{3, 3, 637, 394}.Offset(o);

    h.host.damage.clear();
    h.Input({InputEvent::Type::MouseDown, Centre(button)});
    ASSERT_FALSE(h.host.damage.empty());
    for (const Rect& r : h.host.damage) EXPECT_TRUE(Inside(r, button));

    h.host.damage.clear();
    h.Input({InputEvent::Type::MouseUp, Centre(button)});
    EXPECT_EQ(State().testedNumber, 2);
    ASSERT_FALSE(h.host.damage.empty());
    bool chartDamaged = false;
    for (const Rect& r : h.host.damage) {
        EXPECT_TRUE(Inside(r, button) || Inside(r, chart))
            << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        chartDamaged = chartDamaged || Inside(r, chart);
    }
    EXPECT_TRUE(chartDamaged);
    // What the host shows is what the desktop composed.
    EXPECT_TRUE(std::equal(h.host.shown.Data(), h.host.shown.Data() + 640 * 480,
                           h.desktop.Framebuffer().Data()));
}

std::size_t HashOf(const plat::Surface& s) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(s.Data()),
                         static_cast<std::size_t>(s.Width()) * s.Height() * 4));
}

// The frames a host shows after each step of a seeded stream of random input: clicks, drags,
// keys, menus and boxes across every screen.
std::vector<std::size_t> ShownFrames(bool composeEverything, int steps) {
    std::vector<std::size_t> frames;
    auto harness = std::make_unique<AppHarness>();
    harness->desktop.SetComposeEverything(composeEverything);
    std::mt19937 rng(4242);
    auto coord = [&](int n) { return static_cast<int>(rng() % n); };
    const plat::Key keys[] = {
        plat::Key::Tab,   plat::Key::Return, plat::Key::Space, plat::Key::Escape, plat::Key::Left,
        plat::Key::Right, plat::Key::Up,     plat::Key::Down,  plat::Key::Alt,    plat::Key::F10};
    for (int i = 0; i < steps; ++i) {
        if (harness->desktop.QuitPosted()) {
            harness = std::make_unique<AppHarness>();
            harness->desktop.SetComposeEverything(composeEverything);
        }
        AppHarness& h = *harness;
        const int kind = coord(12);
        // Presses fall on the caption row often enough to drag windows, open system menus and
        // minimise; some land on the first icon's slot, which restores a minimised window.
        Point p{coord(640), coord(3) == 0 ? coord(22) : coord(480)};
        if (kind == 11) p = {32, 440};
        if (kind < 4 || kind == 11) {
            h.Input({InputEvent::Type::MouseDown, p});
            frames.push_back(HashOf(h.host.shown));
            h.Input({InputEvent::Type::MouseUp, p});
        } else if (kind < 7) {
            // A press, a drag (of a caption, a button or a menu) and a release elsewhere.
            h.Input({InputEvent::Type::MouseDown, p});
            frames.push_back(HashOf(h.host.shown));
            h.Input({InputEvent::Type::MouseMove, {coord(640), coord(480)}});
            frames.push_back(HashOf(h.host.shown));
            h.Input({InputEvent::Type::MouseUp, {coord(640), coord(480)}});
        } else {
            h.Key(keys[coord(10)], coord(4) == 0);
        }
        frames.push_back(HashOf(h.host.shown));
    }
    return frames;
}

TEST(Damage, RandomSessionShowsTheSameWithTheDamageAloneAsWithEverythingComposed) {
    const int steps = 1500;
    const std::vector<std::size_t> everything = ShownFrames(true, steps);
    const std::vector<std::size_t> damageOnly = ShownFrames(false, steps);
    ASSERT_EQ(everything.size(), damageOnly.size());
    for (std::size_t i = 0; i < everything.size(); ++i)
        ASSERT_EQ(damageOnly[i], everything[i]) << "frames differ from frame " << i;
}

}  // namespace
}  // namespace sortaval
