// The start screen: one full paint (erase, picture, eleven buttons) and one whole paint cycle
// with composition of the framebuffer, against the plain fill of the client framebuffer.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "BenchProgram.h"

#include <cstring>
#include <vector>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "history/HistoryStore.h"
#include "platform/user/Desktop.h"

namespace {

using bench::QuietHost;

struct Program {
    Program() {
        sortaval::InstallHistory(bench::DeliveredHistory(), "/nonexistent/history.dat");
        app.Run();
        desktop.ProcessPending();
    }
    plat::Desktop desktop;
    QuietHost host;
    sortaval::AnalyzerApplication app{desktop, host};
};

void BM_StartScreenPaint(benchmark::State& state) {
    Program program;
    plat::Window* main = program.app.MainWindow();
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        main->InvalidateAll(plat::Erase::Yes);
        program.desktop.ProcessPending();
        benchmark::ClobberMemory();
    }
    // The whole cycle: paint, buttons, composition and present.
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                               static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartScreenPaint);

void BM_StartScreenPaintOnly(benchmark::State& state) {
    Program program;
    plat::Window* main = program.app.MainWindow();
    plat::Surface surface(638, 440, 0xC0C0C0);
    for (auto _ : state) {
        plat::DeviceContext dc(surface, {0, 0}, surface.Bounds());
        // Paint is called directly here, without the desktop's cycle, so the erase is done by hand
        // and reported as true in PaintInfo.
        dc.FillRect(surface.Bounds(), 0xC0C0C0);
        main->Paint(dc, plat::PaintInfo{surface.Bounds(), true});
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StartScreenPaintOnly);

}  // namespace
