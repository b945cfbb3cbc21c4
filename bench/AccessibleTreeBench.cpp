// What a screen reader costs the program while one listens: the window tree read before each
// wait for input, on the start screen, the regression screen (its chart described from the
// analysis) and the entry screen (44 toggle buttons), against the memset of the client
// framebuffer that floors every paint.
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/AnalyzerApplication.h"
#include "BenchProgram.h"
#include "platform/user/Accessible.h"
#include "platform/user/Desktop.h"
#include "resources/Ids.h"
#include "shell/AnalyzerState.h"

namespace {

using bench::QuietHost;

struct Program {
    Program() {
        sortaval::State() = sortaval::AnalyzerState{};
        sortaval::InstallHistory(bench::DeliveredHistory(), "/nonexistent/history.dat");
        app.Run();
        desktop.ProcessPending();
    }
    // Clicks the front window's button with the id.
    void Press(int id) { bench::Press(desktop, id); }
    plat::Desktop desktop;
    QuietHost host;
    sortaval::AnalyzerApplication app{desktop, host};
};

void ReadTree(benchmark::State& state, Program& program) {
    plat::AccessibleTree last;
    for (auto _ : state) {
        plat::AccessibleTree tree = plat::ReadAccessibleTree(program.desktop);
        // As the program does: the tree goes to the bridge only when it changed.
        benchmark::DoNotOptimize(tree == last);
        last = std::move(tree);
    }
    state.counters["nodes"] = static_cast<double>(last.nodes.size());
}

void BM_AccessibleTreeStartScreen(benchmark::State& state) {
    Program program;
    ReadTree(state, program);
}
BENCHMARK(BM_AccessibleTreeStartScreen);

void BM_AccessibleTreeRegression(benchmark::State& state) {
    Program program;
    program.Press(sortaval::idRegressionAnalyses);
    ReadTree(state, program);
}
BENCHMARK(BM_AccessibleTreeRegression);

void BM_AccessibleTreeEntry(benchmark::State& state) {
    Program program;
    program.Press(sortaval::idEnterOrChangeData);
    program.Press(sortaval::idOpenTool);
    ReadTree(state, program);
}
BENCHMARK(BM_AccessibleTreeEntry);

void BM_AccessibleTreeFloor(benchmark::State& state) {
    std::vector<std::uint32_t> client(638 * 440);
    for (auto _ : state) {
        std::memset(client.data(), 0xC0, client.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AccessibleTreeFloor);

}  // namespace
