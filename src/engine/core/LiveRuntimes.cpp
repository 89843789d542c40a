#include "engine/core/LiveRuntimes.hpp"

#include <algorithm>

namespace quendrel {

std::vector<Runtime*>& LiveRuntimes::live() {
    static std::vector<Runtime*> runtimes;
    return runtimes;
}

void LiveRuntimes::join(Runtime& runtime) { live().push_back(&runtime); }

void LiveRuntimes::leave(Runtime& runtime) { std::erase(live(), &runtime); }

Runtime* LiveRuntimes::current() { return live().empty() ? nullptr : live().back(); }

std::size_t LiveRuntimes::count() { return live().size(); }

}  // namespace quendrel
