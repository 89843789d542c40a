#include "engine/core/Routine.hpp"

#include <array>
#include <exception>
#include <mutex>
#include <new>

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
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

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
}

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : clock_(clock) {
    // Room for every routine a level runs at once (a bay detector starts one
    // each physics step a car stands in its bay, each living a second or two),
    // and for routines started from routines, so starting one mid-level takes
    // no allocation.
    entries_.reserve(kExpectedRoutines);
    runningStack_.reserve(kExpectedNesting);
    routine_pool::prepare();
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

void RoutineScheduler::start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    Entry& added = entries_.emplace_back();
    added.handle = h;
    added.owner = owner;
    added.kind = WaitKind::None;
    added.alive = true;
    added.waitFrame = clock_.frame();
    added.until = 0.0;
#if QUENDREL_CHECKS_ON
    if (owner) added.ownerLife = owner->lifeToken();
#endif
    const std::size_t index = entries_.size() - 1;
    if (!step(index)) {
        if (entries_[index].alive) {
            entries_[index].alive = false;
            ++dead_;
        }
        entries_[index].handle.destroy();
        entries_[index].handle = {};
    }
    compactIfSparse();
}

bool RoutineScheduler::step(std::size_t index) {
    Routine::Handle h = entries_[index].handle;
    h.promise().waitKind = WaitKind::None;
    runningStack_.push_back(index);
    h.resume();
    runningStack_.pop_back();
    Entry& e = entries_[index];  // the vector may have grown during the step
    if (!e.alive || h.done() || h.promise().waitKind == WaitKind::None) return false;
    e.kind = h.promise().waitKind;
    e.waitFrame = clock_.frame();
    switch (e.kind) {
        case WaitKind::GameSeconds:
            e.until = clock_.gameTime() + h.promise().waitSeconds;
            break;
        case WaitKind::RealSeconds:
            e.until = clock_.realTime() + h.promise().waitSeconds;
            break;
        default:
            e.until = 0.0;
            break;
    }
    return true;
}

void RoutineScheduler::resumeDue() {
    const std::uint64_t frame = clock_.frame();
    const double game = clock_.gameTime() + kTimeTolerance;
    const double real = clock_.realTime() + kTimeTolerance;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.alive || e.waitFrame >= frame) continue;
        bool due = false;
        switch (e.kind) {
            case WaitKind::GameSeconds:
                due = game >= e.until;
                break;
            case WaitKind::RealSeconds:
                due = real >= e.until;
                break;
            case WaitKind::OneFrame:
                due = true;
                break;
            case WaitKind::None:
                due = false;
                break;
        }
        if (!due) continue;
#if QUENDREL_CHECKS_ON
        QUENDREL_CHECK(!e.owner || !e.ownerLife.expired(),
                       "a timed routine was resumed after the component that owns it was destroyed");
#endif
        if (!step(i)) {
            Entry& done = entries_[i];
            if (done.alive) {
                done.alive = false;
                ++dead_;
            }
            done.handle.destroy();
            done.handle = {};
        }
    }
    compactIfSparse();
}

void RoutineScheduler::compactIfSparse() {
    if (dead_ > 0 && dead_ * 4 >= entries_.size()) compact();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.alive || e.owner != owner) continue;
        e.alive = false;
        ++dead_;
        // A routine that stops its own owner finishes its current step first;
        // the scheduler destroys it when the step returns.
        if (!isRunning(i)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    compactIfSparse();
}

bool RoutineScheduler::isRunning(std::size_t index) const {
    for (std::size_t i : runningStack_)
        if (i == index) return true;
    return false;
}

void RoutineScheduler::stopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.alive) continue;
        e.alive = false;
        ++dead_;
        if (!isRunning(i)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (runningStack_.empty()) {
        entries_.clear();
        dead_ = 0;
    }
}

void RoutineScheduler::compact() {
    if (!runningStack_.empty()) return;  // indices must stay put while a step runs
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive) entries_[out++] = entries_[i];
    entries_.resize(out);
    dead_ = 0;
}

std::size_t RoutineScheduler::activeCount() const { return entries_.size() - dead_; }

}  // namespace quendrel
