#pragma once
// A worker thread that runs posted jobs in order, as an online service's SDK
// delivers its callbacks on its own thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quendrel {

class EventDispatcher {
public:
    EventDispatcher();
    // Stops the thread; jobs not yet started are dropped.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests, shutdown).
    void waitIdle();
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::uint64_t completedJobs() const;

private:
    void run();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t posted_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quendrel
