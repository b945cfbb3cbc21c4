// Probes of an analysis screen shown through AppHarness: scribbles on the window's own
// surface that show which part a repaint covered. Also small synthetic draw tables.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "gfx/Gfx.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "platform/gdi/Font.h"

namespace sortaval::testing {

inline int TextWidth(std::string_view text) {
    return plat::Font::System().TextWidth(text);
}

// A window's own surface at a client point: a scribble there survives exactly when the next
// repaint does not cover the point. Without a window, the harness's front window.
inline void Scribble(plat::Window* w, plat::Point p, plat::Color c) {
    const plat::Rect client = w->ClientRectInSurface();
    w->BackingSurface().SetPixel(client.left + p.x, client.top + p.y, c);
}
inline plat::Color SurfacePixel(plat::Window* w, plat::Point p) {
    const plat::Rect client = w->ClientRectInSurface();
    return w->BackingSurface().GetPixel(client.left + p.x, client.top + p.y);
}
inline void Scribble(AppHarness& h, plat::Point p, plat::Color c) {
    Scribble(h.Front(), p, c);
}
inline plat::Color SurfacePixel(AppHarness& h, plat::Point p) {
    return SurfacePixel(h.Front(), p);
}

// 208 rows that never hold the numbers 1 and 2: row r is six consecutive numbers of 3..44.
inline RecentDraws RowsWithout1And2() {
    RecentDraws recent;
    for (int r = 1; r <= kRingSlots; ++r) {
        const int first = 3 + (r * 5) % 37;
        recent.Row(r) =
            DrawRecord{std::uint8_t(first),     std::uint8_t(first + 1), std::uint8_t(first + 2),
                       std::uint8_t(first + 3), std::uint8_t(first + 4), std::uint8_t(first + 5)};
    }
    return recent;
}

// A store image in a fresh directory holding these rows as the latest 208 draws.
inline std::filesystem::path ImageOfRows(const RecentDraws& recent) {
    std::vector<DrawRecord> draws;
    for (int r = 1; r <= kRingSlots; ++r) draws.push_back(recent.Row(r));
    std::string error;
    auto history = DrawHistory::FromDraws(draws, error);
    EXPECT_TRUE(history) << error;
    auto file = FreshTestDirectory("sortaval-analysis") / "history.dat";
    EXPECT_TRUE(HistoryStore::Save(file, *history, error)) << error;
    return file;
}

}  // namespace sortaval::testing
