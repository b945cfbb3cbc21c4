// Work handed to the main thread by other threads (platform layer, the window system).
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

// Work handed to the main thread by other threads. The window system runs on the main thread
// alone; a thread that computes something for a window posts a task here, and the desktop
// runs it on the main thread at its next round of messages. The first post into an empty
// queue calls the wake hook (the host ends its wait for input with it), so that a post is
// never left lying while the program waits.
class PostQueue {
public:
    using Task = std::function<void()>;

    // Any thread. The task runs on the main thread, later: what it refers to may be gone by
    // then, so it checks that (from the main thread) before it touches it.
    void Post(Task task);

    // Main thread, before any other thread posts: what wakes the host's wait for input.
    void SetWake(std::function<void()> wake);

    // Main thread: runs the tasks posted so far, in the order they came; those posted while
    // they run wait for the next call. True when it ran any.
    bool RunPosted();
    bool HasPosted() const;

    // Work under way on another thread whose result comes back as a post. A runner that must
    // show the finished result (a picture, the state) waits until no work is under way and
    // no post is queued. Any thread; the queue outlives its works.
    class Work {
    public:
        Work() = default;
        explicit Work(PostQueue& queue);
        Work(Work&& other) noexcept;
        Work& operator=(Work&& other) noexcept;
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        ~Work() { End(); }
        // Posts the result and ends the work at once, so that no waiter sees the work ended
        // before its result is queued.
        void Deliver(Task result);
        // Ends the work without a result (cancelled).
        void End();

    private:
        PostQueue* queue_ = nullptr;
    };
    Work BeginWork() { return Work(*this); }

    // Whether a post is queued or a work is under way.
    bool Busy() const;
    // Main thread: blocks until a post is queued or no work is under way.
    void WaitUntilPostedOrIdle();

private:
    // Whether the task queued is the result of a work, which it ends.
    enum class EndsWork { No, Yes };
    void Queue(Task task, EndsWork ends);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Task> tasks_;
    int works_ = 0;
    std::function<void()> wake_;
};

}  // namespace plat
