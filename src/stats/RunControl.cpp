// The seeds of simulated histories and the pool of threads the long computations of the stats
// layer run on, with the stop request and the progress they report.
#include "stats/RunControl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sortaval::stats {

std::uint64_t HistorySeed(std::uint64_t seed, int index) {
    // SplitMix64's finaliser over the seed and the index, each history its own stream.
    std::uint64_t z = seed * 0xD1B54A32D192ED03ULL +
                      (static_cast<std::uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool RunParallel(int count, const RunControl& control, const std::function<bool(int i)>& work) {
    if (count <= 0) {
        if (control.progress) control.progress(0, 0);
        return !control.stop.stop_requested();
    }
    int threads = control.threads > 0
                      ? control.threads
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);
    std::atomic<int> next{0}, done{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::condition_variable finished;
    int running = threads;
    auto worker = [&] {
        for (;;) {
            if (stopped.load(std::memory_order_relaxed) || control.stop.stop_requested()) {
                stopped = true;
                break;
            }
            const int i = next.fetch_add(1);
            if (i >= count) break;
            if (!work(i)) {
                stopped = true;
                break;
            }
            done.fetch_add(1);
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    int made = 0;
    try {
        for (; made < threads; ++made) pool.emplace_back(worker);
    } catch (const std::system_error&) {
        // The system gives no more threads (an address-space limit, say): those made do the
        // work, or with none the calling thread.
        const std::lock_guard<std::mutex> lock(mutex);
        running -= threads - made;
    }
    if (made == 0) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            running = 1;
        }
        worker();
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; });
            if (running > 0 && control.progress) {
                lock.unlock();
                control.progress(done.load(), count);
                lock.lock();
            }
        }
    }
    for (std::thread& t : pool) t.join();
    if (stopped) return false;
    if (control.progress) control.progress(count, count);
    return true;
}

}  // namespace sortaval::stats
