#pragma once
// The runtimes that exist, for Runtime::current(). A runtime joins when it is
// made and leaves when it is destroyed, in any order; the current one is the
// most recently made runtime that is still alive, or none. A runtime that is
// gone is never current, so the global accessors cannot reach freed memory
// when a new game is built before the old one is torn down.
//
// Runtimes are made, destroyed and asked for on the frame thread only.
#include <vector>

namespace quendrel {

class Runtime;

class LiveRuntimes {
public:
    static void join(Runtime& runtime);
    static void leave(Runtime& runtime);
    static Runtime* current();
    static std::size_t count();

private:
    static std::vector<Runtime*>& live();  // oldest first
};

}  // namespace quendrel
