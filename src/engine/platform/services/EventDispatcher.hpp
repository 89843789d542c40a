#pragma once
// Runs posted jobs in order, as an online service's SDK delivers its callbacks
// on its own thread. On the desktop a worker thread runs them; in the browser,
// which has no threads, they run between frames (BetweenFrames).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/BetweenFrames.hpp"

namespace quendrel {

class EventDispatcher {
public:
    explicit EventDispatcher(WorkerMode mode = kHostWorkerMode);
    // Stops the worker; jobs not yet started are dropped.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests, shutdown). Between
    // frames it runs them itself, in order.
    void waitIdle();
    // True inside a job (on the worker thread, or while a between-frames job runs).
    bool onWorkerThread() const;
    std::uint64_t completedJobs() const;
    WorkerMode mode() const { return mode_; }

private:
    void run();
    // Between frames: runs the oldest queued job, if any.
    void runNextJob();

    const WorkerMode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t posted_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    bool inJob_ = false;
    // Between-frames tasks hold a weak copy: a task outliving the dispatcher does nothing.
    std::shared_ptr<EventDispatcher*> self_;
    std::thread thread_;
};

}  // namespace quendrel
