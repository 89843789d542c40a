#include "engine/platform/BetweenFrames.hpp"

#include <deque>
#include <utility>

namespace quendrel {
namespace {
std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> tasks;
    return tasks;
}
}  // namespace

void BetweenFrames::post(std::function<void()> task) { queue().push_back(std::move(task)); }

std::size_t BetweenFrames::runPending() {
    // Only what is queued now: a task that posts again must not keep the frame waiting.
    std::size_t count = queue().size();
    std::size_t ran = 0;
    while (ran < count && !queue().empty()) {
        std::function<void()> task = std::move(queue().front());
        queue().pop_front();
        ++ran;
        task();
    }
    return ran;
}

std::size_t BetweenFrames::pendingCount() { return queue().size(); }

}  // namespace quendrel
