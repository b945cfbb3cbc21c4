// The painter against the floor of a screen that clears itself: memset of the client area.
// Every screen's full paint is measured against it in ScreenPaintBench.cpp.
#include <benchmark/benchmark.h>

#include "BenchClient.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/Gfx.h"
#include "platform/user/Look.h"

namespace {

using bench::Client;
using bench::kClientHeight;
using bench::kClientWidth;

// The floor every screen's full paint is measured against (budget: 2 x this): memset of the
// 638 x 440 client framebuffer.
void BM_MemsetFloor(benchmark::State& state) {
    std::vector<std::uint32_t> buffer(kClientWidth * kClientHeight);
    for (auto _ : state) {
        std::memset(buffer.data(), 0xC0, buffer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFloor);

void BM_SurfaceFill(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        client.surface.Fill(client.surface.Bounds(), gfx::color::lightGrey);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SurfaceFill);

void BM_FullClientBox(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        gfx::DrawBox(client.dc, 1, 1, 637, 439, 3, gfx::color::red);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullClientBox);

// The patterns picture: a frame, 208 ticks and six one-pixel marks for each of 208 draws,
// each drawn with a pen of its own, as the screen does.
void BM_PatternMarks(benchmark::State& state) {
    Client client;
    std::mt19937 random(1990);
    std::vector<std::array<int, 6>> draws(208);
    for (auto& draw : draws) {
        std::vector<int> numbers(44);
        for (int n = 0; n < 44; ++n) numbers[n] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::copy_n(numbers.begin(), 6, draw.begin());
    }
    for (auto _ : state) {
        gfx::DrawFrame(client.dc, 1, 1, 636, 438, 3, gfx::color::violet);
        for (int c = 1; c <= 208; ++c)
            gfx::DrawLine(client.dc, 3 * c + 5, 357, 3 * c + 5, 363, gfx::kSolid, 1,
                          gfx::color::maroon);
        for (int r = 1; r <= 208; ++r)
            for (int n : draws[r - 1]) {
                const plat::Pen previousPen = client.dc.SelectPen(
                    {plat::PenStyle::Solid, 1, n == 7 ? gfx::color::yellow : gfx::color::purple});
                const plat::Brush previousBrush =
                    client.dc.SelectBrush({gfx::color::lightGrey, false});
                client.dc.Rectangle(3 * r + 5, 7 * n + 30, 3 * r + 6, 7 * n + 36);
                client.dc.SelectBrush(previousBrush);
                client.dc.SelectPen(previousPen);
            }
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PatternMarks);

// The trend graph's line: 600 segments one pixel apart, up 6.33 when the number is drawn,
// else down 1, with a pen of width 4.
void BM_TrendPolyline(benchmark::State& state) {
    Client client;
    std::mt19937 random(1997);
    std::bernoulli_distribution drawn(6.0 / 44.0);
    std::vector<plat::Point> points{{7, 220}};
    double level = 220.0;
    for (int i = 0; i < 600; ++i) {
        level += drawn(random) ? -6.33 : 1.0;
        points.push_back({8 + i, static_cast<int>(level)});
    }
    for (auto _ : state) {
        const plat::Pen previous = client.dc.SelectPen({plat::PenStyle::Solid, 4, gfx::color::red});
        client.dc.MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) client.dc.LineTo(points[i].x, points[i].y);
        client.dc.SelectPen(previous);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TrendPolyline);

// A whole screen of the kind that clears itself: box, axes, labels, 44 bars and guide lines.
void BM_BarChartScreen(benchmark::State& state) {
    Client client;
    auto yellow = [](int, int) { return gfx::color::yellow; };
    for (auto _ : state) {
        client.dc.SetBkColor(gfx::color::lightGrey);
        gfx::DrawBox(client.dc, 1, 1, 637, 439, 3, gfx::color::red);
        gfx::DrawLine(client.dc, 38, 357, 630, 357, gfx::kSolid, 3, gfx::color::green);
        gfx::DrawNumberLabels(client.dc, yellow, 0);
        gfx::DrawLine(client.dc, 40, 5, 40, 356, gfx::kSolid, 3, gfx::color::green);
        client.dc.SetTextColor(gfx::color::maroon);
        gfx::TextFixed(client.dc, 450, 5, "Past 2 Years - 208 Draws");
        for (int k = 1; k * 16 < 335; ++k) {
            gfx::TextNumber(client.dc, 8, 347 - 16 * k, 17 + k, 3);
            gfx::DrawLine(client.dc, 35, 355 - 16 * k, 39, 355 - 16 * k, gfx::kSolid, 1,
                          gfx::color::purple);
        }
        for (int n = 44; n >= 1; --n) {
            const int x = 13 * n + 44;
            const int top = 355 - (n * 7) % 320;
            gfx::DrawLine(client.dc, x, 355, x, top, gfx::kSolid, 3, gfx::color::purple);
            gfx::DrawLine(client.dc, 41, top, x, top, gfx::kDotted, 1, gfx::color::magenta);
        }
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BarChartScreen);

// Text: twenty lines of 30 characters, and 200 numbers of three digits, as the axis labels and
// tables write them; reported per character.
void BM_TextLines(benchmark::State& state) {
    Client client;
    client.dc.SetBkColor(gfx::color::lightGrey);
    client.dc.SetTextColor(gfx::color::navy);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            client.dc.TextOut(10 + i, 20 * i + 2, "Frequency and Regression Chart");
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_TextLines);

void BM_TextNumbers(benchmark::State& state) {
    Client client;
    client.dc.SetBkColor(gfx::color::lightGrey);
    client.dc.SetTextColor(gfx::color::navy);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            gfx::TextNumber(client.dc, 10 + (i % 10) * 60, 20 * (i / 10) + 2, 100 + i, 3);
        benchmark::DoNotOptimize(client.surface.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_TextNumbers);

}  // namespace

namespace {

// "Number UP" on the regression screen as a press paints it: focused, pressed, 208 x 40, into
// a surface of the window's width (range 0: released, 1: pressed).
void BM_PaintButton(benchmark::State& state) {
    plat::Surface surface(640, 480);
    plat::DeviceContext dc(surface, {216, 434}, plat::Rect::FromSize(216, 434, 208, 40));
    plat::look::ButtonState button;
    button.width = 208;
    button.height = 40;
    button.text = "Number UP";
    button.pressed = state.range(0) != 0;
    button.focused = true;
    for (auto _ : state) {
        plat::look::PaintButton(dc, button);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintButton)->Arg(0)->Arg(1);

}  // namespace
