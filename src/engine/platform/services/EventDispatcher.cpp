/*
 * Runs posted jobs one at a time in the order they came, either on a worker thread or from tasks
 * run between frames. post() and the runner share a queue under one mutex, and the posted and
 * completed counts tell waitIdle() when the jobs it waits for are done.
 */
#include "engine/platform/services/EventDispatcher.hpp"

namespace quendrel {

EventDispatcher::EventDispatcher(WorkerMode mode) : mode_(mode), self_(std::make_shared<EventDispatcher*>(this)) {
    if (mode_ == WorkerMode::Thread) thread_ = std::thread([this] { run(); });
}

EventDispatcher::~EventDispatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped; one already running on the worker finishes before
        // join() returns.
        jobs_.clear();
    }
    // Tasks still waiting between frames hold only a weak pointer, so from here on they find
    // nothing and do nothing.
    self_.reset();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void EventDispatcher::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    if (mode_ == WorkerMode::BetweenFrames) {
        // One task per job keeps the order; a job already run by waitIdle leaves its task nothing to do.
        BetweenFrames::post([weak = std::weak_ptr<EventDispatcher*>(self_)] {
            if (auto self = weak.lock()) (*self)->runNextJob();
        });
        return;
    }
    wake_.notify_one();
}

bool EventDispatcher::onWorkerThread() const {
    if (mode_ == WorkerMode::BetweenFrames) return inJob_;
    return std::this_thread::get_id() == thread_.get_id();
}

void EventDispatcher::waitIdle() {
    if (onWorkerThread()) return;  // a job waiting for itself would never return
    if (mode_ == WorkerMode::BetweenFrames) {
        const std::uint64_t target = posted_;
        while (completed_ < target && !stopping_ && !jobs_.empty()) runNextJob();
        return;
    }
    std::unique_lock lock(mutex_);
    // Jobs posted during the wait don't extend it: with 5 posted and 3 completed, it waits for the
    // count to reach 5.
    const std::uint64_t target = posted_;
    idle_.wait(lock, [&] { return completed_ >= target || stopping_; });
}

std::uint64_t EventDispatcher::completedJobs() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void EventDispatcher::runNextJob() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    inJob_ = true;
    job();
    inJob_ = false;
    std::lock_guard lock(mutex_);
    ++completed_;
}

void EventDispatcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job runs unlocked, so it can call post() without deadlocking.
        lock.unlock();
        job();
        lock.lock();
        ++completed_;
        idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace quendrel
