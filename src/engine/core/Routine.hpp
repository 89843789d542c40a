#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the frame
// loop, once per frame, in the order they were started.
//
//   Routine Blink() { co_await WaitForGameSeconds{0.5f}; light.setEnabled(false); }
//   startRoutine(Blink());
//
// A wait begins in the frame the routine reaches it and is first checked in the
// next frame. Game seconds stand still while the time scale is 0; real seconds
// run on. A routine ends after its last step, or when its owner's object is
// deactivated or destroyed.
#include "engine/core/Check.hpp"
#include "engine/core/Coroutine.hpp"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quendrel {

class Component;
class FrameClock;

struct WaitForGameSeconds {
    float seconds;
};
struct WaitForRealSeconds {
    float seconds;
};
struct WaitOneFrame {};

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, OneFrame };

// Coroutine frames come from size-class free lists cut from kept blocks
// instead of one malloc each.
namespace routine_pool {
void* allocate(std::size_t size);
void release(void* p, std::size_t size);
// Makes the first block now rather than at the first routine.
void prepare();
// Whether frames come from the kept blocks; under AddressSanitizer each is a
// heap allocation of its own, so a use after the end is caught.
bool pooled();
}  // namespace routine_pool

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;

        static void* operator new(std::size_t size) { return routine_pool::allocate(size); }
        static void operator delete(void* p, std::size_t size) { routine_pool::release(p, size); }

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForGameSeconds w) { return wait(WaitKind::GameSeconds, w.seconds); }
        std::suspend_always await_transform(WaitForRealSeconds w) { return wait(WaitKind::RealSeconds, w.seconds); }
        std::suspend_always await_transform(WaitOneFrame) { return wait(WaitKind::OneFrame, 0.0); }

    private:
        std::suspend_always wait(WaitKind kind, double seconds) {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Keeps the waiting routines in queues ordered by when they are due, so a frame
// looks only at the routines whose wait is over, however many are waiting.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait and keeps it if it is not done.
    void start(Routine routine, Component* owner);
    // Resumes every routine whose wait is over, in the order they were started; once per frame.
    void resumeDue();
    void stopOwnedBy(const Component* owner);
    void stopAll();
    std::size_t activeCount() const { return live_; }

private:
    static constexpr std::size_t kExpectedRoutines = 512;
    static constexpr std::size_t kExpectedNesting = 8;
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint64_t order = 0;      // start order: due routines resume by it
        std::uint64_t ticket = 0;     // this wait's; a queued item with another one is stale
        std::uint64_t waitFrame = 0;  // the frame the wait began in: it is first checked in the next
        bool alive = false;
#if QUENDREL_CHECKS_ON
        std::weak_ptr<char> ownerLife;  // for the check that the owner outlives its routines
#endif
    };
    // A wait in a queue: the slot it was placed for, that wait's ticket, and
    // the routine's start order.
    struct Queued {
        double until;
        std::uint64_t order;
        std::uint64_t ticket;
        std::uint32_t slot;
    };
    // Runs one step and queues the routine's next wait; false when it is finished.
    bool step(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void queueWait(std::uint32_t slot, WaitKind kind, double seconds);
    bool current(std::uint64_t ticket, std::uint32_t slot) const;
    // Moves the due items of a time queue into timedDue_; those placed this frame wait on.
    void takeDue(std::vector<Queued>& queue, double now, std::uint64_t frame);
    // Resumes one queued one-frame wait, or keeps it for the next frame if it began in this one.
    void resumeOneFrame(const Queued& q, std::uint64_t frame);
    void dropStaleIfMany();
    bool isRunning(std::uint32_t slot) const;

    const FrameClock& clock_;
    std::vector<Entry> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Queued> gameQueue_, realQueue_;  // min-heaps by due time
    std::vector<Queued> nextFrame_, thisFrame_;  // one-frame waits (until unused)
    std::vector<Queued> placedThisFrame_;        // due by time but begun this frame
    std::vector<Queued> timedDue_;
    std::vector<std::uint32_t> runningStack_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::size_t live_ = 0;
    std::size_t stale_ = 0;  // queued items whose routine ended or waits elsewhere
};

}  // namespace quendrel
