// Every screen's full paint as the paint cycle runs it in the program: the erase of the client
// area unless the screen's attributes skip it, then the screen's paint, on the screen's own
// window opened from the start screen with the delivered history. Each paint reports its
// allocations (there should be none) and its time against the floor, a memset of the client
// framebuffer timed in the same run right after it (budget: 2 x the floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "BenchProgram.h"
#include "app/AnalyzerApplication.h"
#include "app/ScreenTable.h"
#include "history/HistoryStore.h"
#include "platform/user/Desktop.h"
#include "resources/Ids.h"
#include "shell/AnalyzerState.h"

namespace {

using namespace sortaval;

// Takes no input; copies the damage of each present into a screen of its own when given one.
class QuietHost : public plat::Host {
public:
    bool WaitInput(plat::InputEvent&) override { return false; }
    void Present(const plat::Surface& frame, std::span<const plat::Rect> damaged) override {
        if (!screen || frame.Row(0) == screen->Row(0)) return;
        for (const plat::Rect& r : damaged) screen->Blit(frame, r, r.left, r.top);
    }
    // Lent, the screen is what the desktop composes into, as the program's window at scale 1.
    std::uint32_t* FrameMemory(int width, int height, int& stride) override {
        if (!lend || !screen || screen->Width() != width || screen->Height() != height)
            return nullptr;
        stride = screen->Stride();
        return screen->Row(0);
    }
    plat::Surface* screen = nullptr;
    bool lend = false;
};

// The program on an off-screen desktop, with one screen opened by clicks on its buttons.
class ProgramOn {
public:
    explicit ProgramOn(int screen) {
        State() = AnalyzerState{};
        InstallHistory(bench::DeliveredHistory(), "/nonexistent/history.dat");
        SetFixedSeed(7);
        app_ = std::make_unique<AnalyzerApplication>(desktop_, host_);
        app_->Run();
        desktop_.ProcessPending();
        if (screen == kStartScreen) return;
        const ScreenRow& row = Screen(screen);
        if (row.owner != kStartScreen) Press(Screen(row.owner).opener);
        Press(row.opener);
        if (desktop_.FrontWindow()->Text() != row.caption)
            throw std::runtime_error("screen did not open");
    }
    plat::Window& Front() { return *desktop_.FrontWindow(); }
    plat::Desktop& Desk() { return desktop_; }
    QuietHost& Host() { return host_; }

    // The middle of the front window's push button with that id, on the screen.
    plat::Point ButtonCentre(int id) { return bench::ButtonCentre(desktop_, id); }

private:
    void Press(int id) { bench::Press(desktop_, id); }

    plat::Desktop desktop_;
    QuietHost host_;
    std::unique_ptr<AnalyzerApplication> app_;
};

// Nanoseconds per memset of a buffer of pixels, over iterations runs.
double FloorNanoseconds(std::size_t pixels, benchmark::IterationCount iterations) {
    std::vector<std::uint32_t> buffer(pixels);
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        std::memset(buffer.data(), 0xC0, buffer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / static_cast<double>(iterations);
}

void BM_ScreenPaint(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    ProgramOn program(screen);
    plat::Window& window = program.Front();
    plat::Surface& surface = window.BackingSurface();
    const plat::Rect client = window.ClientRectInSurface();
    const plat::Rect all = window.ClientRect();
    const bool erase = !window.HasStyle(plat::kOpaquePaint);
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        plat::DeviceContext dc(surface, client.TopLeft(), client);
        if (erase) dc.FillRect(all, window.Background());
        window.Paint(dc, plat::PaintInfo{all, erase});
        benchmark::DoNotOptimize(surface.Row(0));
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const auto iterations = static_cast<double>(state.iterations());
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    const double floor =
        FloorNanoseconds(static_cast<std::size_t>(all.Width()) * all.Height(), state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["floor_ns"] = floor;
    state.counters["x_floor"] = took.count() / iterations / floor;
    state.SetLabel(Screen(screen).caption);
}
BENCHMARK(BM_ScreenPaint)->DenseRange(kStartScreen, kDrawEntryScreen);

// The whole paint cycle of a screen that was invalidated with its erase: the paint, its buttons,
// composition and the present; reported for its allocations, which should be none.
void BM_ScreenPaintCycle(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    ProgramOn program(screen);
    plat::Window& window = program.Front();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        window.InvalidateAll(plat::Erase::Yes);
        program.Desk().ProcessPending();
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                               static_cast<double>(state.iterations());
    state.SetLabel(Screen(screen).caption);
}
BENCHMARK(BM_ScreenPaintCycle)->DenseRange(kStartScreen, kDrawEntryScreen);

// One press and release of "Number UP" on the regression screen as the program runs it: the
// input, the paints of the button and the chart, composition of the damage and a host that
// copies the damage into a 640 x 480 screen of its own. Reported against the floor, a memset
// of that screen timed in the same run, and for its allocations.
void NumberUpPressAndRelease(benchmark::State& state, bool lend) {
    ProgramOn program(kRegressionScreen);
    plat::Surface screen(plat::kScreenWidth, plat::kScreenHeight);
    program.Host().screen = &screen;
    program.Host().lend = lend;
    const plat::Point up = program.ButtonCentre(idNumberUp);
    plat::Desktop& desktop = program.Desk();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        desktop.HandleInput({plat::InputEvent::Type::MouseDown, up});
        desktop.ProcessPending();
        desktop.HandleInput({plat::InputEvent::Type::MouseUp, up});
        desktop.ProcessPending();
        benchmark::DoNotOptimize(screen.Data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const auto iterations = static_cast<double>(state.iterations());
    const double floor = FloorNanoseconds(
        static_cast<std::size_t>(plat::kScreenWidth) * plat::kScreenHeight, state.iterations());
    state.counters["allocs"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / iterations;
    state.counters["floor_ns"] = floor;
    state.counters["x_floor"] = took.count() / iterations / floor;
}
void BM_NumberUpPressAndRelease(benchmark::State& state) {
    NumberUpPressAndRelease(state, false);
}
BENCHMARK(BM_NumberUpPressAndRelease);
// The same with the desktop composing straight into the host's screen, as at scale 1.
void BM_NumberUpPressAndReleaseIntoHost(benchmark::State& state) {
    NumberUpPressAndRelease(state, true);
}
BENCHMARK(BM_NumberUpPressAndReleaseIntoHost);

}  // namespace
