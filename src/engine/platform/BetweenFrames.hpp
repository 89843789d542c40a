#pragma once
// Work that the desktop gives a thread of its own (the settings writer, the
// online services' callbacks) runs, in the browser, on the one thread there
// is: as a task between two frames. The host's loop calls runPending() after
// every frame; tasks run in the order they were posted.
#include <cstddef>
#include <functional>

namespace quendrel {

// How a worker does its work.
enum class WorkerMode { Thread, BetweenFrames };

// The desktop has threads; the web build (no -pthread) has none.
#ifdef __EMSCRIPTEN__
inline constexpr WorkerMode kHostWorkerMode = WorkerMode::BetweenFrames;
#else
inline constexpr WorkerMode kHostWorkerMode = WorkerMode::Thread;
#endif

class BetweenFrames {
public:
    // Queues a task for the next gap between frames. Main thread only.
    static void post(std::function<void()> task);
    // Runs the tasks that were queued before this call (a task's own posts
    // wait for the next gap). Returns how many ran.
    static std::size_t runPending();
    static std::size_t pendingCount();
};

}  // namespace quendrel
