// "Is It Chance?" as the program runs it, beside the other screens' window benchmarks: the
// tool's opening from the About pop-up with its first paint, each view's full paint once its
// figures are in, and a click on a view button while the worker computes the figures of a
// full store of 32,767 draws (every click is to be answered within 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AnalyzerApplication.h"
#include "BenchProgram.h"
#include "platform/user/Desktop.h"
#include "resources/Ids.h"
#include "shell/AnalyzerState.h"

namespace {

using namespace sortaval;

using bench::QuietHost;

DrawHistory FullStore() {
    std::mt19937 random(5);
    std::vector<DrawRecord> draws(kMaxDrawCount);
    std::array<std::uint8_t, 44> numbers{};
    for (DrawRecord& d : draws) {
        for (int n = 0; n < 44; ++n)
            numbers[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(n + 1);
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::sort(numbers.begin(), numbers.begin() + 6);
        std::copy_n(numbers.begin(), 6, d.begin());
    }
    std::string error;
    auto history = DrawHistory::FromDraws(draws, error);
    if (!history) throw std::runtime_error(error);
    return std::move(*history);
}

// The program on an off-screen desktop at its start screen.
class Program {
public:
    explicit Program(DrawHistory history) {
        State() = AnalyzerState{};
        InstallHistory(std::move(history), "/nonexistent/history.dat");
        SetFixedSeed(7);
        app_ = std::make_unique<AnalyzerApplication>(desktop_, host_);
        app_->Run();
        desktop_.ProcessPending();
    }
    ~Program() { Leave(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Open() {
        desktop_.PostCommand(desktop_.FrontWindow(), cmIsItChance);
        desktop_.ProcessPending();
        if (State().currentScreen != kChanceScreen) throw std::runtime_error("did not open");
    }
    void Leave() {
        if (State().currentScreen != kChanceScreen) return;
        Press(idExitToStart);
    }
    void WaitForFigures() {
        while (desktop_.Posts().Busy()) {
            desktop_.Posts().WaitUntilPostedOrIdle();
            desktop_.ProcessPending();
        }
    }
    void Press(int id) { bench::Press(desktop_, id); }
    plat::Desktop& Desk() { return desktop_; }

private:
    plat::Desktop desktop_;
    QuietHost host_;
    std::unique_ptr<AnalyzerApplication> app_;
};

// The choice of "Is It Chance?" to its first frame, and the "Exit" back, on the delivered
// history with the figures of an earlier opening kept (state.range(0) 1), or computed anew
// on a worker (0: the opening does not wait for them).
void BM_ChanceOpenAndLeave(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    Program program(bench::DeliveredHistory());
    program.Open();
    program.WaitForFigures();
    program.Leave();
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            InstallHistory(DrawHistory(History()), Data().storePath);
            state.ResumeTiming();
        }
        program.Open();
        program.Leave();
    }
    state.SetLabel(kept ? "figures kept" : "figures computed anew");
}
BENCHMARK(BM_ChanceOpenAndLeave)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A click on a view button and the view's paint, figures in (delivered history): Fairness
// Tests, Backtest, Check a Ticket with a chosen ticket.
void BM_ChanceViewClick(benchmark::State& state) {
    const int button = idFairnessTestsView + static_cast<int>(state.range(0));
    Program program(bench::DeliveredHistory());
    program.Open();
    program.WaitForFigures();
    program.Press(idCheckTicketView);
    State().chanceTicket = {3, 7, 15, 23, 32, 40};
    for (auto _ : state) {
        program.Press(button == idFairnessTestsView ? idBacktestView : idFairnessTestsView);
        program.Press(button);
    }
    static const char* const kViews[] = {"Fairness Tests", "Backtest", "Check a Ticket"};
    state.SetLabel(std::string(kViews[state.range(0)]) + " (and the click away)");
}
BENCHMARK(BM_ChanceViewClick)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same clicks on a store of 32,767 draws while the worker computes its figures (the
// computation starts over whenever it is done, so that every click meets it).
void BM_ChanceClickWhileComputing(benchmark::State& state) {
    Program program(FullStore());
    program.Open();
    int clicks = 0;
    for (auto _ : state) {
        if (!program.Desk().Posts().Busy()) {
            state.PauseTiming();
            program.Leave();
            InstallHistory(DrawHistory(History()), Data().storePath);
            program.Open();
            state.ResumeTiming();
        }
        program.Press(clicks++ % 2 == 0 ? idBacktestView : idFairnessTestsView);
    }
    state.SetLabel("32767 draws");
}
BENCHMARK(BM_ChanceClickWhileComputing)->Unit(benchmark::kMicrosecond)->Iterations(200);

// "Exit" while the worker computes on a full store: the worker is stopped and joined, which
// the click waits for.
void BM_ChanceLeaveWhileComputing(benchmark::State& state) {
    Program program(FullStore());
    for (auto _ : state) {
        state.PauseTiming();
        InstallHistory(DrawHistory(History()), Data().storePath);
        program.Open();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        program.Leave();
    }
    state.SetLabel("32767 draws");
}
BENCHMARK(BM_ChanceLeaveWhileComputing)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The sixth number of a ticket clicked on a full store: the ticket is checked against all
// 32,767 draws on the main thread, and the view painted.
void BM_ChanceTicketOnAFullStore(benchmark::State& state) {
    Program program(FullStore());
    program.Open();
    program.Press(idCheckTicketView);
    State().chanceTicket = {0, 7, 15, 23, 32, 40};
    plat::Window* front = program.Desk().FrontWindow();
    const plat::Point origin = front->ClientOrigin();
    // Number 3's cell, at the grid's first column.
    const plat::Point three{origin.x + 28, origin.y + 103};
    for (auto _ : state) {
        program.Desk().HandleInput({plat::InputEvent::Type::MouseDown, three});
        program.Desk().ProcessPending();
        if (State().chanceTicket[0] != 3) state.SkipWithError("3 was not chosen");
        program.Desk().HandleInput({plat::InputEvent::Type::MouseDown, three});
        program.Desk().ProcessPending();
    }
    state.SetLabel("32767 draws, choosing and taking back the sixth number");
}
BENCHMARK(BM_ChanceTicketOnAFullStore)->Unit(benchmark::kMicrosecond);

}  // namespace
