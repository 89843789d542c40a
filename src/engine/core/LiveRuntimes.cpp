#include "engine/core/LiveRuntimes.hpp"

#include <algorithm>
#include <iterator>

namespace quendrel {

std::vector<Runtime*>& LiveRuntimes::live() {
    static std::vector<Runtime*> runtimes;
    return runtimes;
}

std::vector<Runtime*>& LiveRuntimes::running() {
    // Room for the usual nesting, so a frame's scopes never allocate.
    static std::vector<Runtime*> stack = [] {
        std::vector<Runtime*> s;
        s.reserve(16);
        return s;
    }();
    return stack;
}

void LiveRuntimes::join(Runtime& runtime) { live().push_back(&runtime); }

void LiveRuntimes::leave(Runtime& runtime) {
    std::erase(live(), &runtime);
    std::erase(running(), &runtime);
}

Runtime* LiveRuntimes::current() {
    if (!running().empty()) return running().back();
    return live().empty() ? nullptr : live().back();
}

std::size_t LiveRuntimes::count() { return live().size(); }

LiveRuntimes::Running::Running(Runtime& runtime) : runtime_(&runtime) { running().push_back(&runtime); }

LiveRuntimes::Running::~Running() {
    // A runtime destroyed inside its own scope has already left the stack.
    auto& stack = running();
    const auto at = std::find(stack.rbegin(), stack.rend(), runtime_);
    if (at != stack.rend()) stack.erase(std::next(at).base());
}

}  // namespace quendrel
