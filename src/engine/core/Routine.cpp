#include "engine/core/Routine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>

#include "engine/core/AddressSanitizer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FrameClock.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {

namespace routine_pool {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
// Frames are cut from blocks this big, so a routine of a size not started
// before (the first car parked, the level's end) still takes no allocation;
// a new block is made only when every frame of the last one is in use at once.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

// Blocks are chained through their first granule and never given back: frames
// cut from them may be released on any thread, at any time up to the exit.
struct Pool {
    std::mutex mutex;
    std::array<FreeNode*, kClasses> heads{};
    void* blocks = nullptr;
    char* cut = nullptr;
    char* end = nullptr;

    void* carve(std::size_t bytes) {
        if (static_cast<std::size_t>(end - cut) < bytes) {
            char* block = static_cast<char*>(::operator new(kBlockBytes));
            *reinterpret_cast<void**>(block) = blocks;
            blocks = block;
            cut = block + kGranule;
            end = block + kBlockBytes;
        }
        void* p = cut;
        cut += bytes;
        return p;
    }
};

Pool& pool() {
    static Pool* const shared = [] {
        auto* p = new Pool;
        p->carve(kGranule);  // the first block, made before any frame
        return p;
    }();
    return *shared;
}

// Under AddressSanitizer every frame comes from the heap, so a routine resumed
// after its frame is gone is reported instead of running on a reused frame.
constexpr bool kPooled = !kUnderAddressSanitizer;

std::size_t classOf(std::size_t size) { return kPooled ? (size + kGranule - 1) / kGranule - 1 : kClasses; }
}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (FreeNode* node = p.heads[c]) {
        p.heads[c] = node->next;
        return node;
    }
    return p.carve((c + 1) * kGranule);
}

void release(void* frame, std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    auto* node = static_cast<FreeNode*>(frame);
    node->next = p.heads[c];
    p.heads[c] = node;
}

void prepare() { pool(); }

bool pooled() { return kPooled; }
}  // namespace routine_pool

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A timed routine stopped with an error: ") + e.what());
    } catch (...) {
        Log::error("A timed routine stopped with an unknown error.");
    }
    waitKind = WaitKind::None;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
constexpr double kTimeTolerance = 1e-6;
// Queued items of ended routines are swept out once there are this many and
// they outnumber the live ones.
constexpr std::size_t kStaleSweep = 64;

bool laterThan(const auto& a, const auto& b) { return a.until > b.until; }
}  // namespace

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : clock_(clock) {
    // Room for every routine a level runs at once (a bay detector starts one
    // each physics step a car stands in its bay, each living a second or two),
    // and for routines started from routines, so starting one mid-level takes
    // no allocation.
    slots_.reserve(kExpectedRoutines);
    freeSlots_.reserve(kExpectedRoutines);
    for (auto* q : {&gameQueue_, &realQueue_, &nextFrame_, &thisFrame_, &placedThisFrame_, &timedDue_})
        q->reserve(kExpectedRoutines);
    runningStack_.reserve(kExpectedNesting);
    routine_pool::prepare();
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

void RoutineScheduler::start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    e.handle = h;
    e.owner = owner;
    e.order = nextOrder_++;
    e.ticket = 0;
    e.waitFrame = clock_.frame();
    e.alive = true;
#if QUENDREL_CHECKS_ON
    e.ownerLife = owner ? owner->lifeToken() : std::weak_ptr<char>{};
#endif
    ++live_;
    if (!step(slot)) finish(slot);
}

bool RoutineScheduler::current(std::uint64_t ticket, std::uint32_t slot) const {
    const Entry& e = slots_[slot];
    return e.alive && e.ticket == ticket;
}

bool RoutineScheduler::step(std::uint32_t slot) {
#if QUENDREL_CHECKS_ON
    QUENDREL_CHECK(!slots_[slot].owner || !slots_[slot].ownerLife.expired(),
                   "a timed routine was resumed after the component that owns it was destroyed");
#endif
    Routine::Handle h = slots_[slot].handle;
    h.promise().waitKind = WaitKind::None;
    runningStack_.push_back(slot);
    h.resume();
    runningStack_.pop_back();
    // slots_ may have grown during the step: no reference is held across it.
    if (!slots_[slot].alive || h.done() || h.promise().waitKind == WaitKind::None) return false;
    queueWait(slot, h.promise().waitKind, h.promise().waitSeconds);
    return true;
}

void RoutineScheduler::queueWait(std::uint32_t slot, WaitKind kind, double seconds) {
    Entry& e = slots_[slot];
    e.ticket = ++nextTicket_;
    e.waitFrame = clock_.frame();
    double until = 0.0;
    std::vector<Queued>* queue = &nextFrame_;
    if (kind == WaitKind::GameSeconds) {
        until = clock_.gameTime() + seconds;
        queue = &gameQueue_;
    } else if (kind == WaitKind::RealSeconds) {
        until = clock_.realTime() + seconds;
        queue = &realQueue_;
    }
    // A wait of no number is never over; it stays out of the ordered queues.
    if (std::isnan(until)) return;
    queue->push_back(Queued{until, e.order, e.ticket, slot});
    if (queue != &nextFrame_) std::push_heap(queue->begin(), queue->end(), laterThan<Queued, Queued>);
}

void RoutineScheduler::finish(std::uint32_t slot) {
    Entry& e = slots_[slot];
    if (e.alive) --live_;
    e.alive = false;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.owner = nullptr;
    ++stale_;  // its last queued item, if any, is left behind
    freeSlots_.push_back(slot);
}

void RoutineScheduler::takeDue(std::vector<Queued>& queue, double now, std::uint64_t frame) {
    placedThisFrame_.clear();
    while (!queue.empty() && queue.front().until <= now) {
        std::pop_heap(queue.begin(), queue.end(), laterThan<Queued, Queued>);
        const Queued q = queue.back();
        queue.pop_back();
        if (!current(q.ticket, q.slot)) {
            if (stale_ > 0) --stale_;
            continue;
        }
        if (slots_[q.slot].waitFrame >= frame)
            placedThisFrame_.push_back(q);
        else
            timedDue_.push_back(q);
    }
    for (const Queued& q : placedThisFrame_) {
        queue.push_back(q);
        std::push_heap(queue.begin(), queue.end(), laterThan<Queued, Queued>);
    }
}

void RoutineScheduler::resumeDue() {
    const std::uint64_t frame = clock_.frame();
    const auto byOrder = [](const Queued& a, const Queued& b) { return a.order < b.order; };
    // This frame's one-frame waits are taken whole: what steps queue now is for the next frame.
    thisFrame_.clear();
    thisFrame_.swap(nextFrame_);
    // They are mostly queued in start order already.
    if (!std::is_sorted(thisFrame_.begin(), thisFrame_.end(), byOrder))
        std::sort(thisFrame_.begin(), thisFrame_.end(), byOrder);
    timedDue_.clear();
    takeDue(gameQueue_, clock_.gameTime() + kTimeTolerance, frame);
    takeDue(realQueue_, clock_.realTime() + kTimeTolerance, frame);
    std::sort(timedDue_.begin(), timedDue_.end(), byOrder);
    // Both lists are in start order: walk them side by side. Everything a step
    // starts or re-queues begins its wait in this frame, so the two lists are
    // the whole of this frame's work; a routine stopped by an earlier one is
    // passed over.
    std::size_t i = 0, j = 0;
    while (i < thisFrame_.size() || j < timedDue_.size()) {
        if (j == timedDue_.size() || (i < thisFrame_.size() && thisFrame_[i].order < timedDue_[j].order)) {
            resumeOneFrame(thisFrame_[i++], frame);
            continue;
        }
        const Queued& q = timedDue_[j++];
        if (current(q.ticket, q.slot) && !step(q.slot)) finish(q.slot);
    }
    dropStaleIfMany();
}

void RoutineScheduler::resumeOneFrame(const Queued& q, std::uint64_t frame) {
    if (!current(q.ticket, q.slot)) {
        if (stale_ > 0) --stale_;
    } else if (slots_[q.slot].waitFrame >= frame) {
        nextFrame_.push_back(q);
    } else if (!step(q.slot)) {
        finish(q.slot);
    }
}

void RoutineScheduler::dropStaleIfMany() {
    if (stale_ < kStaleSweep || stale_ < live_) return;
    auto sweep = [&](std::vector<Queued>& queue, bool heap) {
        std::erase_if(queue, [&](const Queued& q) { return !current(q.ticket, q.slot); });
        if (heap) std::make_heap(queue.begin(), queue.end(), laterThan<Queued, Queued>);
    };
    sweep(nextFrame_, false);
    sweep(gameQueue_, true);
    sweep(realQueue_, true);
    stale_ = 0;
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Entry& e = slots_[i];
        if (!e.alive || e.owner != owner) continue;
        // A routine that stops its own owner finishes its current step first;
        // the scheduler destroys it when the step returns.
        if (isRunning(i)) {
            e.alive = false;
            --live_;
        } else {
            finish(i);
        }
    }
    dropStaleIfMany();
}

bool RoutineScheduler::isRunning(std::uint32_t slot) const {
    for (std::uint32_t i : runningStack_)
        if (i == slot) return true;
    return false;
}

void RoutineScheduler::stopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Entry& e = slots_[i];
        if (!e.alive) continue;
        if (isRunning(i)) {
            e.alive = false;
            --live_;
        } else {
            finish(i);
        }
    }
    if (runningStack_.empty()) {
        slots_.clear();
        freeSlots_.clear();
        for (auto* q : {&gameQueue_, &realQueue_, &nextFrame_, &thisFrame_, &placedThisFrame_, &timedDue_})
            q->clear();
        stale_ = 0;
    }
}

}  // namespace quendrel
