// Work handed to the main thread by other threads (platform layer, the window system).
#include "platform/user/PostQueue.h"

#include <utility>

namespace plat {

void PostQueue::Post(Task task) {
    Queue(std::move(task), EndsWork::No);
}

void PostQueue::Queue(Task task, EndsWork ends) {
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        // One wake for the posts that come before the main thread takes them.
        if (tasks_.empty()) wake = wake_;
        tasks_.push_back(std::move(task));
        if (ends == EndsWork::Yes) --works_;
    }
    changed_.notify_all();
    if (wake) wake();
}

void PostQueue::SetWake(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

bool PostQueue::RunPosted() {
    // Taken out whole: a task may open a modal box, whose loop runs the posts that come then.
    std::vector<Task> running;
    {
        const std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        running.swap(tasks_);
    }
    for (Task& task : running) task();
    return true;
}

bool PostQueue::HasPosted() const {
    const std::lock_guard lock(mutex_);
    return !tasks_.empty();
}

bool PostQueue::Busy() const {
    const std::lock_guard lock(mutex_);
    return !tasks_.empty() || works_ > 0;
}

void PostQueue::WaitUntilPostedOrIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !tasks_.empty() || works_ == 0; });
}

PostQueue::Work::Work(PostQueue& queue) : queue_(&queue) {
    const std::lock_guard lock(queue.mutex_);
    ++queue.works_;
}

PostQueue::Work::Work(Work&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}

PostQueue::Work& PostQueue::Work::operator=(Work&& other) noexcept {
    if (this != &other) {
        End();
        queue_ = std::exchange(other.queue_, nullptr);
    }
    return *this;
}

void PostQueue::Work::Deliver(Task result) {
    if (!queue_) return;
    std::exchange(queue_, nullptr)->Queue(std::move(result), EndsWork::Yes);
}

void PostQueue::Work::End() {
    if (!queue_) return;
    PostQueue* queue = std::exchange(queue_, nullptr);
    {
        const std::lock_guard lock(queue->mutex_);
        --queue->works_;
    }
    queue->changed_.notify_all();
}

}  // namespace plat
