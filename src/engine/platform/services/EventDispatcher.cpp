#include "engine/platform/services/EventDispatcher.hpp"

namespace quendrel {

EventDispatcher::EventDispatcher() : thread_([this] { run(); }) {}

EventDispatcher::~EventDispatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void EventDispatcher::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    wake_.notify_one();
}

void EventDispatcher::waitIdle() {
    if (onWorkerThread()) return;  // a job waiting for itself would never return
    std::unique_lock lock(mutex_);
    const std::uint64_t target = posted_;
    idle_.wait(lock, [&] { return completed_ >= target || stopping_; });
}

std::uint64_t EventDispatcher::completedJobs() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void EventDispatcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
        ++completed_;
        idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace quendrel
