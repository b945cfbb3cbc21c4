// What a screen reader costs the program while one listens: the window tree read before each
// wait for input, on the start screen, the regression screen (its chart described from the
// analysis) and the entry screen (44 toggle buttons), against the memset of the client
// framebuffer that floors every paint.
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/AnalyzerApplication.h"
#include "history/HistoryStore.h"
#include "platform/user/Accessible.h"
#include "platform/user/Desktop.h"
#include "resources/Ids.h"
#include "shell/AnalyzerState.h"

namespace {

class QuietHost : public plat::Host {
public:
    bool WaitInput(plat::InputEvent&) override { return false; }
    void Present(const plat::Surface&, std::span<const plat::Rect>) override {}
};

struct Program {
    Program() {
        std::string error;
        auto history =
            sortaval::HistoryStore::Load(std::string(SORTAVAL_BUILD_DIR) + "/history.dat", error);
        if (!history) throw std::runtime_error(error);
        sortaval::State() = sortaval::AnalyzerState{};
        sortaval::InstallHistory(std::move(*history), "/nonexistent/history.dat");
        app.Run();
        desktop.ProcessPending();
    }
    // Clicks the front window's button with the id.
    void Press(int id) {
        plat::Window* front = desktop.FrontWindow();
        for (const auto& c : front->Children()) {
            if (!c->IsPushButton() || c->Id() != id) continue;
            const plat::Rect r =
                c->WindowRect().Offset(front->ClientOrigin().x, front->ClientOrigin().y);
            plat::InputEvent e{plat::InputEvent::Type::MouseDown,
                               {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
            desktop.HandleInput(e);
            e.type = plat::InputEvent::Type::MouseUp;
            desktop.HandleInput(e);
            desktop.ProcessPending();
            return;
        }
        throw std::runtime_error("no such button");
    }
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
