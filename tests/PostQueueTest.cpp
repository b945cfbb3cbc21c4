// Work handed to the main thread by other threads: the post wakes the host's wait, the task
// runs on the main thread, and a runner can wait for work under way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/user/Desktop.h"
#include "platform/user/PostQueue.h"

namespace {

using namespace std::chrono_literals;
using plat::InputEvent;

// A host whose wait for input blocks until something wakes it, as the SDL host's does in
// SDL_WaitEvent; it gives up after a while, so that a lost wake fails the test instead of
// hanging it.
class WaitingHost : public plat::Host {
public:
    bool WaitInput(InputEvent& event) override {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, 5s, [this] { return wakes_ > 0; })) return false;
        --wakes_;
        event = {InputEvent::Type::Wake};
        return true;
    }
    void Wake() override {
        {
            const std::lock_guard lock(mutex_);
            ++wakes_;
        }
        changed_.notify_all();
    }
    void Present(const plat::Surface&, std::span<const plat::Rect>) override {}

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int wakes_ = 0;
};

TEST(PostFromAnyThread, WakesTheHostsWaitAndRunsOnTheMainThreadInOrder) {
    plat::Desktop desktop;
    WaitingHost host;
    desktop.SetHost(&host);
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kPosts = 2000;
    std::vector<int> ran;
    bool offMainThread = false;
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            desktop.PostFromAnyThread([&, i] {
                offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
                ran.push_back(i);
            });
            if (i % 100 == 0) std::this_thread::sleep_for(1ms);  // the main thread waits too
        }
    });
    int wakes = 0;
    // The loop of the application: wait for input, hand it in, run what is pending.
    while (static_cast<int>(ran.size()) < kPosts) {
        InputEvent e;
        if (!host.WaitInput(e)) break;  // a post that woke nothing
        ++wakes;
        desktop.HandleInput(e);
        desktop.ProcessPending();
    }
    worker.join();
    ASSERT_EQ(static_cast<int>(ran.size()), kPosts);
    EXPECT_FALSE(offMainThread);
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[i], i);
    // Posts that come before the main thread takes them share a wake.
    EXPECT_LE(wakes, kPosts);
    EXPECT_FALSE(desktop.Posts().HasPosted());
}

TEST(PostFromAnyThread, ARunnerWaitsForWorkUntilItsResultIsQueued) {
    plat::PostQueue queue;
    EXPECT_FALSE(queue.Busy());
    std::atomic<bool> release{false};
    int result = 0;
    {
        plat::PostQueue::Work work = queue.BeginWork();
        EXPECT_TRUE(queue.Busy());
        std::thread worker([&, w = std::move(work)]() mutable {
            while (!release) std::this_thread::sleep_for(1ms);
            w.Deliver([&] { result = 42; });
        });
        release = true;
        // Returns with the result queued: never with the work ended and nothing to run.
        queue.WaitUntilPostedOrIdle();
        EXPECT_TRUE(queue.HasPosted());
        worker.join();
    }
    EXPECT_TRUE(queue.Busy());  // the result is still to run
    EXPECT_TRUE(queue.RunPosted());
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(queue.Busy());

    // Work ended without a result (cancelled) leaves the runner nothing to wait for.
    std::thread cancelled([w = queue.BeginWork()]() mutable { w.End(); });
    queue.WaitUntilPostedOrIdle();
    cancelled.join();
    EXPECT_FALSE(queue.Busy());
    EXPECT_FALSE(queue.RunPosted());
}

TEST(PostFromAnyThread, ATaskPostedWhileTasksRunWaitsForTheNextRoundAndWakesAgain) {
    plat::PostQueue queue;
    int wakes = 0;
    queue.SetWake([&] { ++wakes; });
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(2); });
    });
    queue.Post([&] { ran.push_back(3); });
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(queue.RunPosted());
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(wakes, 2);  // the post during the round woke the next wait
    EXPECT_TRUE(queue.RunPosted());
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
}

}  // namespace
