// How a long computation of the stats layer runs: on how many threads, how it reports its
// progress, and a stop request it looks at often enough to end within some 50 ms. A screen
// runs it on a worker thread and stops it when the person leaves; the data tool shows the
// progress on a terminal.
#pragma once
#include <cstdint>
#include <functional>
#include <stop_token>

namespace sortaval::stats {

struct RunControl {
    // Once requested, the computation ends within about 50 ms and returns nothing.
    std::stop_token stop;
    // done of total units (simulated histories, walks) are finished; called on the thread that
    // called the computation, about every 100 ms while it runs and once at the end.
    std::function<void(int done, int total)> progress;
    // The worker threads: 0 for the machine's cores. The figures do not depend on it.
    int threads = 0;
};

// The seed of simulated history index of a run seeded seed: each simulated history has its
// own, so that a seed gives the same figures on any number of threads.
std::uint64_t HistorySeed(std::uint64_t seed, int index);

// Runs work(i) for i = 0 .. count - 1 on the threads of control, the calling thread reporting
// the progress; work looks at control.stop itself within a long unit and returns false when it
// saw it. False when stopped (the units done are then incomplete).
bool RunParallel(int count, const RunControl& control, const std::function<bool(int i)>& work);

}  // namespace sortaval::stats
